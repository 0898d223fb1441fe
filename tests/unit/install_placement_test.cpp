// Where a product goes by its package's Architecture and Scope: its folder,
// its shortcuts and its uninstall entry, for the installer and for its
// uninstaller alike, on 32-bit and 64-bit Windows.

#include <gtest/gtest.h>

#include "install/ExitCodes.h"
#include "install/SilentRun.h"
#include "install_test_wizard.h"

namespace varnel {
namespace {

constexpr const char* kWindows = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
// What this 32-bit program reads for it on 64-bit Windows.
constexpr const char* kWindowsRedirected = "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion";
constexpr const char* kEntry = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sample Tool";
constexpr const char* kEntryRedirected = "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sample Tool";
constexpr const char* kCommonDesktop = "C:\\Users\\Public\\Desktop";
constexpr const char* kCommonPrograms = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs";
constexpr const char* kUserDesktop = "C:\\Users\\Sandbox\\Desktop";
constexpr const char* kUserPrograms = "C:\\Users\\Sandbox\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs";
constexpr const char* kUserProgramFiles = "C:\\Users\\Sandbox\\AppData\\Local\\Programs";

// A machine of either kind, with its shell folders and program files folders
// where Windows keeps them for a 32-bit program.
void SetUpWindows(SandboxServices& services, bool windows64) {
  services.SetWindows64(windows64);
  const std::string windows = windows64 ? kWindowsRedirected : kWindows;
  services.SetString(RegistryRoot::Machine, windows + "\\Explorer\\Shell Folders", "Common Desktop", kCommonDesktop);
  services.SetString(RegistryRoot::Machine, windows + "\\Explorer\\Shell Folders", "Common Programs", kCommonPrograms);
  services.SetString(RegistryRoot::User, std::string(kWindows) + "\\Explorer\\Shell Folders", "Desktop", kUserDesktop);
  services.SetString(RegistryRoot::User, std::string(kWindows) + "\\Explorer\\Shell Folders", "Programs", kUserPrograms);
  services.SetString(RegistryRoot::Machine, windows, "ProgramFilesDir",
                     windows64 ? "C:\\Program Files (x86)" : "C:\\Program Files");
  if (windows64) services.SetString(RegistryRoot::Machine, windows, "ProgramW6432Dir", "C:\\Program Files");
  services.SetUserProgramsFolder(kUserProgramFiles);
  for (const char* folder : {kCommonDesktop, kCommonPrograms, kUserDesktop, kUserPrograms, "C:\\Program Files",
                             "C:\\Program Files (x86)"})
    services.ForceFolders(folder);
}

std::vector<uint8_t> PlacedInstaller(const test::TempFolder& temp, const char* architecture, const char* scope) {
  Manifest manifest = test::WriteSampleProduct(temp.path() / "product-source");
  manifest.targetFolder = "\\Sample Tool";
  manifest.architecture = architecture;
  manifest.scope = scope;
  return test::Pack(manifest, test::FakeStub());
}

struct PlacementCase {
  const char* name;
  const char* architecture;
  const char* scope;
  bool windows64;
  const char* folder;  // proposed, and installed into
  RegistryRoot entryRoot;
  const char* entry;   // the key as stored
  const char* desktop;
  const char* programs;
};

void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

const PlacementCase kPlacements[] = {
    {"Machine32On32", "", "", false, "C:\\Program Files\\Sample Tool", RegistryRoot::Machine, kEntry,
     kCommonDesktop, kCommonPrograms},
    {"Machine32On64", "x86", "machine", true, "C:\\Program Files (x86)\\Sample Tool", RegistryRoot::Machine,
     kEntryRedirected, kCommonDesktop, kCommonPrograms},
    {"Machine64On64", "x64", "", true, "C:\\Program Files\\Sample Tool", RegistryRoot::Machine, kEntry,
     kCommonDesktop, kCommonPrograms},
    {"UserOn32", "", "user", false, "C:\\Users\\Sandbox\\AppData\\Local\\Programs\\Sample Tool", RegistryRoot::User,
     kEntry, kUserDesktop, kUserPrograms},
    {"User64On64", "x64", "user", true, "C:\\Users\\Sandbox\\AppData\\Local\\Programs\\Sample Tool",
     RegistryRoot::User, kEntry, kUserDesktop, kUserPrograms},
};

class PlacementTest : public testing::TestWithParam<PlacementCase> {};

// Catches: a 64-bit product proposed in the 32-bit programs' folder or its
// entry written where Windows redirects this program; a product for one user
// proposed in, linked into or registered below the machine's places (which a
// user without administrator rights cannot write); an uninstaller that looks
// for the entry elsewhere than its installer wrote it, or prunes the user's
// own shell folders once the product's shortcuts are gone from them.
TEST_P(PlacementTest, InstallerAndUninstallerUseTheProductsPlaces) {
  const PlacementCase& c = GetParam();
  test::TempFolder temp;
  SandboxServices services(temp.path());
  SetUpWindows(services, c.windows64);
  // A user without administrator rights installs for himself alone.
  services.SetMachineWriteDenied(std::string_view(c.scope) == "user");
  {
    SilentView view(services);
    TfrmInstall installer(services, view);
    test::WriteFile(services.HostPath(test::kInstallerPath), PlacedInstaller(temp, c.architecture, c.scope));
    services.SetExecutable(test::kInstallerPath);
    ASSERT_EQ(RunSilently(installer, view, std::nullopt), exit_code::Done) << testing::PrintToString(view.generalErrors);
  }
  const std::string folder = c.folder;
  EXPECT_TRUE(services.FileExists(folder + "\\bin\\tool.exe"));
  EXPECT_TRUE(services.FileExists(std::string(c.desktop) + "\\Sample Tool.lnk"));
  EXPECT_TRUE(services.FileExists(std::string(c.programs) + "\\Sample Tool\\Read me.lnk"));
  const auto uninstallString = services.Value(c.entryRoot, c.entry, "UninstallString");
  ASSERT_TRUE(uninstallString);
  EXPECT_EQ(uninstallString->data, "\"" + folder + "\\uninstall.exe\" uninstall" + '\0');
  int entries = 0;
  for (const RegistryRoot root : {RegistryRoot::Machine, RegistryRoot::User})
    for (const char* key : {kEntry, kEntryRedirected}) entries += services.KeyExists(root, key);
  EXPECT_EQ(entries, 1) << "one entry, in one place";

  services.EndClaims();
  {
    SilentView view(services);
    TfrmInstall uninstaller(services, view);
    services.SetExecutable(folder + "\\uninstall.exe");
    ASSERT_EQ(RunSilently(uninstaller, view, std::nullopt), exit_code::Done);
  }
  EXPECT_FALSE(services.KeyExists(c.entryRoot, c.entry));
  EXPECT_FALSE(services.FileExists(folder + "\\bin\\tool.exe"));
  EXPECT_FALSE(services.FileExists(std::string(c.desktop) + "\\Sample Tool.lnk"));
  EXPECT_FALSE(services.FolderExists(std::string(c.programs) + "\\Sample Tool"));
  for (const std::string& kept : {std::string(c.desktop), std::string(c.programs), services.FolderPart(folder)})
    EXPECT_TRUE(services.FolderExists(kept)) << kept << " is the system's, not the product's";
}

INSTANTIATE_TEST_SUITE_P(ArchitectureAndScope, PlacementTest, testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

// Catches: a 64-bit product installed on 32-bit Windows, where it cannot run,
// or stopped only after something was written; a message that does not say
// why, or an exit code deployment tools do not know.
TEST(PlacementTest64, StopsOn32BitWindowsBeforeWritingAnything) {
  test::TempFolder temp;
  SandboxServices services(temp.path());
  SetUpWindows(services, false);
  SilentView view(services);
  TfrmInstall form(services, view);
  test::WriteFile(services.HostPath(test::kInstallerPath), PlacedInstaller(temp, "x64", ""));
  services.SetExecutable(test::kInstallerPath);
  EXPECT_EQ(RunSilently(form, view, "C:\\Tool"), exit_code::NeedsWindows64);
  ASSERT_EQ(view.dialogs.size(), 1u);
  EXPECT_EQ(view.dialogs[0].dialog.text, "This product needs a 64-bit version of Windows.");
  EXPECT_EQ(view.dialogs[0].dialog.kind, DialogKind::Error);
  EXPECT_FALSE(services.FolderExists("C:\\Tool"));
  EXPECT_FALSE(services.KeyExists(RegistryRoot::Machine, kEntry));
  EXPECT_TRUE(services.ClaimProduct("Sample Tool")) << "stopped before it claimed the product";
}

}  // namespace
}  // namespace varnel
