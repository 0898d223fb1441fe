// The installation run on the sandbox and the headless window: what Install
// Now leaves on disk, in the registry and on screen, what it refuses before
// writing anything, how it stops when a file fails, and the Complete page's OK.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "install/ExitCodes.h"
#include "PackageWriter.h"
#include "install/FileBlockWriters.h"
#include "install/RunPace.h"
#include "install_test_wizard.h"
#include "package/BlockReaders.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using test::TestWizard;

constexpr const char* kShellFolders = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kUninstallKeys = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr const char* kSampleKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sample Tool";
constexpr const char* kDesktop = "C:\\Users\\Public\\Desktop";
constexpr const char* kPrograms = "C:\\ProgramData\\Start Menu\\Programs";
constexpr const char* kInstallDir = "C:\\Apps\\Sample Tool";
constexpr const char* kHandMadeDir = "C:\\Apps\\Hand Made";

using Bytes = std::vector<uint8_t>;

Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string Path(std::string_view folder, std::string_view name) {
  return std::string(folder) + "\\" + std::string(name);
}

// A file of a hand-made package: its entry's path, its bytes and, for a
// damaged block, the block as stored when it is not the bytes compressed.
struct PackedFile {
  std::string path;
  Bytes bytes;
  std::string stored = "";
};

// A package put together by hand, for what the builder never writes: forged
// entry paths, any control value. Each file is one zlib block, in entry order;
// each of `changes` replaces the value of its key, or is added after the rest.
Bytes HandMadeInstaller(const std::vector<PackedFile>& files, const ControlLines& changes = {}) {
  ControlLines lines = {{"AppName", "Hand Made"},  {"ExeName", "a.txt"},
                        {"ExeShortCut", "Hand Made"}, {"infoAbout", "1"},
                        {"infoInstall", "1"},         {"Filecount", std::to_string(files.size())},
                        {"Filebytes", "100"}};
  std::string blocks = "AL";  // the about and licence texts
  for (std::size_t i = 0; i < files.size(); ++i) {
    lines.emplace_back("f" + std::to_string(i + 1),
                       "<" + files[i].path + "><" + std::to_string(files[i].bytes.size()) + ">");
    blocks += files[i].stored.empty() ? test::Compressed(files[i].bytes) : files[i].stored;
  }
  for (const auto& [key, value] : changes) {
    const auto line = std::find_if(lines.begin(), lines.end(), [&](const auto& kept) { return kept.first == key; });
    if (line == lines.end()) {
      lines.emplace_back(key, value);
    } else {
      line->second = value;
    }
  }
  return test::Assemble(test::FakeStub(), ControlBlockText(lines) + blocks);
}

// The files below a host folder by their "\"-separated relative paths.
std::map<std::string, Bytes> FilesBelow(const fs::path& folder) {
  std::map<std::string, Bytes> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::string name = fs::relative(entry.path(), folder).string();
    std::replace(name.begin(), name.end(), '/', '\\');
    files[name] = test::ReadFile(entry.path());
  }
  return files;
}

// Every folder and file of drive C:, with each file's bytes.
std::map<std::string, Bytes> DriveC(TestWizard& wizard) {
  const fs::path root = wizard.services.HostPath("C:\\");
  std::map<std::string, Bytes> tree;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    tree[fs::relative(entry.path(), root).string()] =
        entry.is_regular_file() ? test::ReadFile(entry.path()) : BytesOf("<folder>");
  }
  return tree;
}

// The sample's product files as the builder read them from its folder.
std::map<std::string, Bytes> SampleFiles(const TestWizard& wizard) {
  return FilesBelow(wizard.temp.path() / "product-source" / "product");
}

// The install log's file: each line followed by CR LF.
Bytes LogFile(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return BytesOf(text);
}

// What the installation copies as its uninstaller: the installer up to the
// end of its licence text.
Bytes UninstallerOf(const Bytes& installer) {
  return Bytes(installer.begin(), installer.begin() + test::LicenceEnd(installer));
}

std::string RegistryText(std::string_view text) { return std::string(text) + '\0'; }
std::string RegistryDword(uint32_t value) {
  std::string data;
  for (int byte = 0; byte < 4; ++byte) data += static_cast<char>((value >> (8 * byte)) & 0xFF);
  return data;
}

// Names a table's row in the test's messages.
template <typename Case>
  requires requires(const Case& row) { row.name; }
void PrintTo(const Case& row, std::ostream* out) {
  *out << row.name;
}

class InstallRunTest : public testing::Test {
 protected:
  // Starts the wizard with a desktop and a Start-menu folder, walks to the
  // Folder page and puts `folder` in the caption the chooser fills.
  void OpenFolderPage(const Bytes& installer, const std::string& folder = kInstallDir) {
    wizard.services.SetString(RegistryRoot::Machine, kShellFolders, "Common Desktop", kDesktop);
    wizard.services.SetString(RegistryRoot::Machine, kShellFolders, "Common Programs", kPrograms);
    wizard.services.ForceFolders(kDesktop);
    wizard.services.ForceFolders(kPrograms);
    wizard.Start(installer);
    wizard.view.Click(ControlId::btnShowLicense);
    wizard.view.Click(ControlId::btnAccept);
    wizard.view.SetText(ControlId::labInstallTo, folder);
  }
  void Install() { wizard.view.Click(ControlId::btnGoInstall); }
  Bytes Read(std::string_view path) { return test::ReadFile(wizard.services.HostPath(path)); }
  bool Exists(std::string_view path) { return wizard.services.FileExists(path); }
  // The run stopped on the Installing page by the failure `message`, before
  // the uninstaller, the shortcuts and the entry of appName; the log on disk
  // lists every file it left in the folder.
  void ExpectStoppedInTheFiles(const std::string& message, std::string_view folder, const std::string& appName) {
    EXPECT_EQ(wizard.view.generalErrors, std::vector<std::string>{message});
    EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabInstalling);
    EXPECT_FALSE(wizard.view.quitRequested);
    EXPECT_FALSE(Exists(Path(folder, "uninstall.exe")));
    EXPECT_FALSE(Exists(Path(kDesktop, appName + ".lnk")));
    EXPECT_FALSE(wizard.services.KeyExists(RegistryRoot::Machine, Path(kUninstallKeys, appName)));
    ExpectLogged(folder, appName);
  }
  // Every file in the folder but the log itself is a line of the log on disk.
  void ExpectLogged(std::string_view folder, const std::string& appName) {
    const std::string logPath = Path(folder, appName + ".ilg");
    ASSERT_TRUE(Exists(logPath));
    InstallLog onDisk;
    onDisk.LoadText(wizard.services.ReadWholeFile(logPath));
    const std::set<std::string> logged(onDisk.Lines().begin(), onDisk.Lines().end());
    std::vector<std::string> entries;
    wizard.services.ListFolderFiles(folder, entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (wizard.services.FolderExists(entries[i])) {
        wizard.services.ListFolderFiles(entries[i], entries);
      } else if (entries[i] != logPath) {
        EXPECT_TRUE(logged.contains(entries[i])) << entries[i] << " was written but not logged";
      }
    }
  }

  TestWizard wizard;
};

// Catches: a product file with other bytes, a missing or extra file, an empty
// entry not written as an empty file, an uninstaller cut anywhere but after
// the licence text, log lines missing, out of order or without their CR LF,
// or a run that does not end on the Complete page.
TEST_F(InstallRunTest, SampleWritesItsFilesUninstallerAndLog) {
  const Bytes installer = test::SampleInstaller(wizard.temp);
  OpenFolderPage(installer);
  Install();

  EXPECT_TRUE(wizard.view.dialogs.empty()) << "a folder that does not exist raises no question";
  EXPECT_TRUE(wizard.view.generalErrors.empty());
  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabInstalled);
  EXPECT_FALSE(wizard.view.quitRequested);
  EXPECT_EQ(wizard.form.exitCode, exit_code::Done);

  const std::string menu = Path(kPrograms, "Sample Tool");
  const std::vector<std::string> logLines = {
      Path(kInstallDir, "bin\\tool.exe"),   Path(kInstallDir, "empty.dat"),
      Path(kInstallDir, "readme.txt"),      Path(kInstallDir, "uninstall.exe"),
      Path(kInstallDir, "Sample Tool.ilg"), Path(kDesktop, "Sample Tool.lnk"),
      Path(menu, "Sample Tool.lnk"),        Path(menu, "Read me.lnk")};
  std::string logText;
  for (const std::string& line : logLines) logText += line + "\r\n";

  std::map<std::string, Bytes> expected = SampleFiles(wizard);
  ASSERT_EQ(expected.count("empty.dat"), 1u);
  ASSERT_TRUE(expected.at("empty.dat").empty());
  const int64_t prefix = test::LicenceEnd(installer);
  ASSERT_LT(prefix, static_cast<int64_t>(installer.size()));
  expected["uninstall.exe"] = Bytes(installer.begin(), installer.begin() + prefix);
  expected["Sample Tool.ilg"] = BytesOf(logText);

  const std::map<std::string, Bytes> installed = FilesBelow(wizard.services.HostPath(kInstallDir));
  for (const auto& [name, bytes] : expected) {
    ASSERT_EQ(installed.count(name), 1u) << name << " is missing";
    EXPECT_TRUE(installed.at(name) == bytes) << name << " has other bytes (" << installed.at(name).size()
                                             << " instead of " << bytes.size() << ")";
  }
  EXPECT_EQ(installed.size(), expected.size()) << "files nobody asked for were written";
}

// Catches: a shortcut missing, named after the wrong key, pointing at the
// wrong file or working folder, or a numbered shortcut outside the
// Start-menu folder.
TEST_F(InstallRunTest, SampleShortcutsPointIntoTheFolder) {
  OpenFolderPage(test::SampleInstaller(wizard.temp));
  Install();

  struct Expected {
    std::string link, target, description;
  };
  const std::string tool = Path(kInstallDir, "bin\\tool.exe");
  const std::string menu = Path(kPrograms, "Sample Tool");
  const Expected shortcuts[] = {
      {Path(kDesktop, "Sample Tool.lnk"), tool, "Sample Tool"},
      {Path(menu, "Sample Tool.lnk"), tool, "Sample Tool"},
      {Path(menu, "Read me.lnk"), Path(kInstallDir, "readme.txt"), "Read me"},
  };
  for (const Expected& want : shortcuts) {
    const auto shortcut = wizard.services.ReadShortcut(want.link);
    ASSERT_TRUE(shortcut) << want.link;
    EXPECT_EQ(shortcut->target, want.target) << want.link;
    EXPECT_EQ(shortcut->description, want.description) << want.link;
    EXPECT_EQ(shortcut->workingFolder, wizard.services.FolderPart(want.target)) << want.link;
  }
}

// Catches: an uninstall entry value missing or of the wrong type, an
// unquoted command (a folder with blanks would start C:\Apps\Sample first),
// or a size not counted in whole KiB of what the installation put on disk
// (the product's files and the uninstaller).
TEST_F(InstallRunTest, SampleRegistersItsUninstallEntry) {
  OpenFolderPage(test::SampleInstaller(wizard.temp));
  Install();

  int64_t installedBytes = static_cast<int64_t>(Read(Path(kInstallDir, "uninstall.exe")).size());
  for (const auto& [name, bytes] : SampleFiles(wizard)) installedBytes += static_cast<int64_t>(bytes.size());
  struct Expected {
    const char* name;
    uint32_t type;
    std::string data;
  };
  const Expected values[] = {
      {"DisplayName", registry_type::String, RegistryText("Sample Tool")},
      {"UninstallString", registry_type::String,
       RegistryText("\"C:\\Apps\\Sample Tool\\uninstall.exe\" uninstall")},
      {"DisplayIcon", registry_type::String, RegistryText("C:\\Apps\\Sample Tool\\bin\\tool.exe")},
      {"InstallLocation", registry_type::String, RegistryText(kInstallDir)},
      {"EstimatedSize", registry_type::Dword, RegistryDword(static_cast<uint32_t>((installedBytes + 1023) / 1024))},
      {"NoModify", registry_type::Dword, RegistryDword(1)},
      {"NoRepair", registry_type::Dword, RegistryDword(1)},
      {"QuietUninstallString", registry_type::String,
       RegistryText("\"C:\\Apps\\Sample Tool\\uninstall.exe\" /S")},
      {"InstallDate", registry_type::String, RegistryText("20261213")},
  };
  for (const Expected& want : values) {
    const auto value = wizard.services.Value(RegistryRoot::Machine, kSampleKey, want.name);
    ASSERT_TRUE(value) << want.name;
    EXPECT_EQ(value->type, want.type) << want.name;
    EXPECT_EQ(value->data, want.data) << want.name;
  }
  EXPECT_FALSE(wizard.services.Value(RegistryRoot::User, kSampleKey, "DisplayName")) << "the machine root only";
  for (const char* absent : {"DisplayVersion", "VersionMajor", "Publisher", "URLInfoAbout"})
    EXPECT_FALSE(wizard.services.Value(RegistryRoot::Machine, kSampleKey, absent)) << absent << " was not given";
}

// A version as the package gives it, and the numbers the entry gets.
struct VersionCase {
  const char* version;
  std::optional<uint32_t> major, minor;
};

class InstallDescriptionTest : public InstallRunTest, public testing::WithParamInterface<VersionCase> {};

// Catches: the vendor's version, publisher or address left out of the
// entry, a version's numbers read wrong, or a version that is no number
// written as one.
TEST_P(InstallDescriptionTest, GoesIntoTheEntry) {
  const VersionCase& c = GetParam();
  OpenFolderPage(HandMadeInstaller({{"a.txt", BytesOf("a")}},
                                   {{"Version", c.version}, {"Publisher", "Acme Ltd"}, {"URL", "https://example.com"}}),
                 kHandMadeDir);
  Install();
  const std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Hand Made";
  auto value = [&](const char* name) { return wizard.services.Value(RegistryRoot::Machine, key, name); };
  ASSERT_TRUE(value("DisplayVersion"));
  EXPECT_EQ(value("DisplayVersion")->data, RegistryText(c.version));
  EXPECT_EQ(value("Publisher")->data, RegistryText("Acme Ltd"));
  EXPECT_EQ(value("URLInfoAbout")->data, RegistryText("https://example.com"));
  EXPECT_EQ(value("VersionMajor").has_value(), c.major.has_value());
  if (c.major) {
    EXPECT_EQ(value("VersionMajor")->data, RegistryDword(*c.major));
    EXPECT_EQ(value("VersionMinor")->data, RegistryDword(*c.minor));
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, InstallDescriptionTest,
                         testing::Values(VersionCase{"2.10.0.7", 2, 10}, VersionCase{"3", 3, 0},
                                         VersionCase{"beta", std::nullopt, std::nullopt},
                                         VersionCase{"1..2", std::nullopt, std::nullopt}));

// Catches: a gauge that counts a file before it is written, loses a file's
// size, or ends short of its maximum once the uninstaller is copied.
TEST_F(InstallRunTest, GaugeAddsEachFileAfterItAndEndsFull) {
  OpenFolderPage(test::SampleInstaller(wizard.temp));
  std::vector<std::pair<std::string, int>> atPumps;  // the file's caption and the gauge
  wizard.services.SetPumpHook([&] {
    atPumps.emplace_back(wizard.view.Text(ControlId::labInstallingFile),
                         wizard.view.State(ControlId::mtrProgress).gaugeProgress);
  });
  Install();

  const int tool = static_cast<int>(SampleFiles(wizard).at("bin\\tool.exe").size());
  const std::vector<std::pair<std::string, int>> expected = {
      {"Installing : bin\\tool.exe", 0}, {"Installing : empty.dat", tool}, {"Installing : readme.txt", tool}};
  EXPECT_EQ(atPumps, expected);
  const HeadlessView::ControlState& gauge = wizard.view.State(ControlId::mtrProgress);
  EXPECT_EQ(gauge.gaugeMax, ToInt32(wizard.form.controlList.Value("Filebytes")));
  EXPECT_EQ(gauge.gaugeProgress, gauge.gaugeMax);
}

// Catches: a product of many small files drawn and pumped file by file (which
// took most of the run under Wine), a window never serviced during a long
// run, or a run that ends with the name of some earlier file or a gauge short
// of its total because the pace skipped the last ones.
TEST_F(InstallRunTest, ManyFilesAreDrawnAndPumpedAtAPaceAndEndOnTheLastFile) {
  std::vector<PackedFile> files;
  int64_t bytes = 0;
  for (int i = 0; i < 60; ++i) {
    files.push_back({"f" + std::to_string(i) + ".txt", BytesOf(std::string(static_cast<size_t>(i + 1), 'x'))});
    bytes += i + 1;
  }
  OpenFolderPage(HandMadeInstaller(files, {{"Filebytes", std::to_string(bytes)}}), kHandMadeDir);
  wizard.services.SetClockStep(5);
  std::vector<std::string> atPumps;
  wizard.services.SetPumpHook([&] { atPumps.push_back(wizard.view.Text(ControlId::labInstallingFile)); });
  const int labelBefore = wizard.view.State(ControlId::labInstallingFile).changes;
  const int gaugeBefore = wizard.view.State(ControlId::mtrProgress).changes;
  const uint64_t start = wizard.services.LastMilliseconds();
  Install();
  const uint64_t elapsed = wizard.services.LastMilliseconds() - start;

  ASSERT_EQ(wizard.view.ActivePage(), ControlId::tabInstalled);
  const HeadlessView::ControlState& label = wizard.view.State(ControlId::labInstallingFile);
  const HeadlessView::ControlState& gauge = wizard.view.State(ControlId::mtrProgress);
  EXPECT_EQ(label.text, "Installing : f59.txt");
  EXPECT_EQ(gauge.gaugeProgress, gauge.gaugeMax);
  // At most one draw per interval, the first and the closing ones aside.
  EXPECT_LE(label.changes - labelBefore, static_cast<int>(elapsed / kDrawIntervalMs) + 2);
  EXPECT_LE(gauge.changes - gaugeBefore, static_cast<int>(elapsed / kDrawIntervalMs) + 3);
  EXPECT_LT(label.changes - labelBefore, 30);
  EXPECT_LE(atPumps.size(), elapsed / kPumpIntervalMs + 1);
  EXPECT_GE(atPumps.size(), 2u);
  EXPECT_EQ(atPumps.front(), "Installing : f0.txt");
  for (int i = 0; i < 60; ++i) EXPECT_TRUE(Exists(Path(kHandMadeDir, "f" + std::to_string(i) + ".txt"))) << i;
}

// Catches: an empty product name writing its values into the Uninstall key
// itself, or stopping the rest of the installation.
TEST_F(InstallRunTest, WithoutAppNameNoUninstallEntryIsWritten) {
  Manifest manifest = test::WriteSampleProduct(wizard.temp.path() / "product-source");
  manifest.appName.clear();
  OpenFolderPage(test::Pack(manifest, test::FakeStub()));
  Install();

  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabInstalled);
  EXPECT_TRUE(wizard.view.generalErrors.empty());
  EXPECT_FALSE(wizard.services.KeyExists(RegistryRoot::Machine, kUninstallKeys));
  EXPECT_TRUE(Read(Path(kInstallDir, "bin\\tool.exe")) == SampleFiles(wizard).at("bin\\tool.exe"));
  const std::string log = Path(kInstallDir, ".ilg");
  ASSERT_TRUE(Exists(log));
  // The empty name leaves a doubled "\\" in the Start-menu paths.
  EXPECT_EQ(wizard.form.installLog.Line(wizard.form.installLog.Count() - 1), Path(kPrograms, "\\Read me.lnk"));
  EXPECT_TRUE(wizard.services.ReadShortcut(Path(kPrograms, "Read me.lnk")));
}

// Catches: a user without rights on the machine root (no entry can be
// written) seeing the run fail after everything else was installed.
TEST_F(InstallRunTest, RefusedRegistryWritesStillComplete) {
  OpenFolderPage(test::SampleInstaller(wizard.temp));
  wizard.services.SetMachineWriteDenied(true);
  Install();

  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabInstalled);
  EXPECT_TRUE(wizard.view.generalErrors.empty());
  EXPECT_FALSE(wizard.services.KeyExists(RegistryRoot::Machine, kSampleKey));
  EXPECT_TRUE(Exists(Path(kInstallDir, "Sample Tool.ilg")));
}

// Catches: an empty folder taken as the root of the current drive.
TEST_F(InstallRunTest, EmptyFolderIsRefusedBeforeAnythingIsWritten) {
  OpenFolderPage(test::SampleInstaller(wizard.temp), "");
  const auto before = DriveC(wizard);
  Install();

  EXPECT_EQ(wizard.view.generalErrors,
            std::vector<std::string>{"No installation folder is chosen. Please click 'Choose...' and select one."});
  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabFolder);
  EXPECT_TRUE(DriveC(wizard) == before);
  EXPECT_EQ(wizard.services.PumpCount(), 0);
}

// A forged entry path that would land outside the installation folder: the
// whole run is refused, the good entry beside it included.
struct UnsafeEntryCase {
  const char* name;
  const char* path;
  bool first;  // the forged entry is f1, before the good one, else f2
};

const UnsafeEntryCase kUnsafeEntries[] = {
    {"step_up", "..\\evil.txt", true},
    {"step_up_after_a_folder", "sub\\..\\..\\evil.txt", false},
    {"rooted", "\\Windows\\evil.txt", false},
    {"drive", "C:\\evil.txt", false},
    {"drive_relative", "C:evil.txt", false},
    {"forward_slashes", "sub/../../evil.txt", false},
    {"dots_and_blanks", ". .\\evil.txt", false},
    {"empty", "", false},
};

class InstallUnsafeEntryTest : public InstallRunTest, public testing::WithParamInterface<UnsafeEntryCase> {};

// Catches: a package that writes anywhere outside the chosen folder, a
// refusal that comes after the first file was written, or a message that
// does not name the entry.
TEST_P(InstallUnsafeEntryTest, RefusesBeforeWritingAnything) {
  const UnsafeEntryCase& row = GetParam();
  std::vector<PackedFile> files = {{"a.txt", BytesOf("good")}};
  files.insert(row.first ? files.begin() : files.end(), PackedFile{row.path, BytesOf("evil")});
  OpenFolderPage(HandMadeInstaller(files), kHandMadeDir);
  const auto before = DriveC(wizard);
  Install();

  EXPECT_EQ(wizard.view.generalErrors,
            std::vector<std::string>{std::string("The installer's file f") + (row.first ? "1" : "2") + " \"" +
                                     row.path +
                                     "\" would be written outside the installation folder; nothing was installed."});
  EXPECT_TRUE(DriveC(wizard) == before);
  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabFolder);
  EXPECT_EQ(wizard.form.installLog.Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(InstallForgedEntries, InstallUnsafeEntryTest, testing::ValuesIn(kUnsafeEntries),
                         [](const auto& info) { return std::string(info.param.name); });

// Catches: a damaged package whose entries add up past what the format
// counts installed file by file until a block fails half-way.
TEST_F(InstallRunTest, SizesPastThePackageLimitAreRefusedBeforeWritingAnything) {
  OpenFolderPage(HandMadeInstaller({{"a.txt", BytesOf("good")}, {"b.txt", BytesOf("more")}},
                                   {{"f1", "<a.txt><2147483647>"}}),
                 kHandMadeDir);
  const auto before = DriveC(wizard);
  Install();

  EXPECT_EQ(wizard.view.generalErrors,
            std::vector<std::string>{"The installer is damaged: its files add up to more than 2 GiB - 1 bytes."});
  EXPECT_TRUE(DriveC(wizard) == before);
  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabFolder);
}

// Catches: a warning with the wrong kind, text or buttons, an Esc that
// installs, or a No that still writes something.
TEST_F(InstallRunTest, ExistingFolderAnsweredNoWritesNothing) {
  wizard.services.ForceFolders(kInstallDir);
  OpenFolderPage(test::SampleInstaller(wizard.temp));
  const auto before = DriveC(wizard);
  wizard.view.answers = {DialogButton::No};
  Install();

  ASSERT_EQ(wizard.view.dialogs.size(), 1u);
  const MessageDialog& question = wizard.view.dialogs[0].dialog;
  EXPECT_EQ(question.kind, DialogKind::Warning);
  EXPECT_STREQ(DialogTitle(question.kind), "Warning");
  EXPECT_EQ(question.text,
            "Folder already exists, existing files may be overwritten.\r"
            "Are you sure you want to install the software here?");
  EXPECT_EQ(question.buttons, (std::vector<DialogButton>{DialogButton::Yes, DialogButton::No}));
  EXPECT_EQ(EscapeAnswer(question), DialogButton::No);
  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabFolder);
  EXPECT_TRUE(DriveC(wizard) == before);
  EXPECT_FALSE(wizard.services.KeyExists(RegistryRoot::Machine, kSampleKey));
  EXPECT_TRUE(wizard.view.generalErrors.empty());
}

// Catches: a Yes that stops the run, a file of the product's name kept
// instead of replaced, or the folder's other files touched.
TEST_F(InstallRunTest, ExistingFolderAnsweredYesInstallsOverIt) {
  test::WriteFile(wizard.services.HostPath(Path(kInstallDir, "readme.txt")), std::string("old text"));
  test::WriteFile(wizard.services.HostPath(Path(kInstallDir, "notes.txt")), std::string("mine"));
  OpenFolderPage(test::SampleInstaller(wizard.temp));
  wizard.view.answers = {DialogButton::Yes};
  Install();

  EXPECT_EQ(wizard.view.dialogs.size(), 1u);
  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabInstalled);
  EXPECT_TRUE(Read(Path(kInstallDir, "readme.txt")) == SampleFiles(wizard).at("readme.txt"));
  EXPECT_TRUE(Read(Path(kInstallDir, "notes.txt")) == BytesOf("mine"));
}

// Catches: an uninstaller that cannot be written (a read-only one from an
// earlier installation) stopping the run before the log and the entry.
TEST_F(InstallRunTest, UninstallerThatCannotBeWrittenIsPassedOver) {
  const std::string uninstaller = Path(kInstallDir, "uninstall.exe");
  test::WriteFile(wizard.services.HostPath(uninstaller), std::string("older"));
  wizard.services.SetReadOnly(uninstaller, true);
  OpenFolderPage(test::SampleInstaller(wizard.temp));
  wizard.view.answers = {DialogButton::Yes};
  Install();

  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabInstalled);
  EXPECT_TRUE(wizard.view.generalErrors.empty());
  EXPECT_TRUE(Read(uninstaller) == BytesOf("older"));
  EXPECT_EQ(wizard.form.installLog.Line(3), uninstaller);
  EXPECT_TRUE(wizard.services.KeyExists(RegistryRoot::Machine, kSampleKey));
}

// A product file that cannot be written: the failure's own message in the
// general error box, the run stopped on the Installing page, what was
// written before it kept, and nothing of the run's end made.
struct WriteFailureCase {
  const char* name;
  void (*stage)(TestWizard& wizard);
  const char* message;
};

const WriteFailureCase kWriteFailures[] = {
    {"read_only_file",
     [](TestWizard& wizard) {
       test::WriteFile(wizard.services.HostPath(Path(kInstallDir, "readme.txt")), std::string("old"));
       wizard.services.SetReadOnly(Path(kInstallDir, "readme.txt"), true);
     },
     "Cannot create file \"C:\\Apps\\Sample Tool\\readme.txt\". Access is denied."},
    {"folder_in_its_place",
     [](TestWizard& wizard) { wizard.services.ForceFolders(Path(kInstallDir, "readme.txt")); },
     "Cannot create file \"C:\\Apps\\Sample Tool\\readme.txt\". Access is denied."},
    {"disk_full",
     // Room for tool.exe and the log's lines of the three files, and 5 bytes
     // more: readme.txt, the last, does not fit.
     [](TestWizard& wizard) {
       std::size_t logLines = 0;
       for (const char* name : {"bin\\tool.exe", "empty.dat", "readme.txt"})
         logLines += Path(kInstallDir, name).size() + 2;
       wizard.services.SetFreeSpace(SampleFiles(wizard).at("bin\\tool.exe").size() + logLines + 5);
     },
     "Stream write error."},
};

class InstallWriteFailureTest : public InstallRunTest, public testing::WithParamInterface<WriteFailureCase> {};

// Catches: a failed file that is passed over, so the log and the entry would
// claim a whole installation; a failure that ends the program or removes
// the files already written.
TEST_P(InstallWriteFailureTest, StopsTheRunAndKeepsWhatWasWritten) {
  const Bytes installer = test::SampleInstaller(wizard.temp);
  wizard.services.ForceFolders(kInstallDir);
  GetParam().stage(wizard);
  OpenFolderPage(installer);
  wizard.view.answers = {DialogButton::Yes};
  Install();

  ExpectStoppedInTheFiles(GetParam().message, kInstallDir, "Sample Tool");
  EXPECT_TRUE(Read(Path(kInstallDir, "bin\\tool.exe")) == SampleFiles(wizard).at("bin\\tool.exe"));
  EXPECT_TRUE(Exists(Path(kInstallDir, "empty.dat")));
  // Ended by the user after the failure, the program still reports it.
  wizard.view.answers = {DialogButton::Yes};
  wizard.view.Click(ControlId::btnExit4);
  EXPECT_EQ(wizard.form.exitCode, exit_code::RunFailed);
}

INSTANTIATE_TEST_SUITE_P(InstallFailures, InstallWriteFailureTest, testing::ValuesIn(kWriteFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// Catches: a file that is gone once written (a scanner that quarantines it
// while it is written) going unnoticed, so the log and the entry would claim
// a product that is not all there; an abort that does not end the program,
// or that removes what was written.
TEST_F(InstallRunTest, FileGoneAfterWritingAbortsAndEnds) {
  // Larger than one progress step, so the run lets messages through while
  // the file is written.
  const Bytes big(static_cast<std::size_t>(kProgressStep + 1));
  OpenFolderPage(HandMadeInstaller({{"a.txt", BytesOf("first")}, {"big.bin", big}, {"c.txt", BytesOf("never")}}),
                 kHandMadeDir);
  const fs::path bigOnHost = wizard.services.HostPath(Path(kHandMadeDir, "big.bin"));
  wizard.services.SetPumpHook([&] {
    std::error_code ignored;
    fs::remove(bigOnHost, ignored);
  });
  wizard.view.answers = {DialogButton::Abort};
  Install();

  ASSERT_EQ(wizard.view.dialogs.size(), 1u);
  const MessageDialog& box = wizard.view.dialogs[0].dialog;
  EXPECT_EQ(box.kind, DialogKind::Error);
  EXPECT_EQ(box.text, "Could not install file - aborting installation");
  EXPECT_EQ(box.buttons, std::vector<DialogButton>{DialogButton::Abort});
  EXPECT_TRUE(wizard.view.quitRequested);
  EXPECT_EQ(wizard.form.exitCode, exit_code::RunFailed);
  EXPECT_TRUE(wizard.view.generalErrors.empty());
  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabInstalling);
  EXPECT_TRUE(Read(Path(kHandMadeDir, "a.txt")) == BytesOf("first"));
  EXPECT_FALSE(Exists(Path(kHandMadeDir, "c.txt")));
  EXPECT_FALSE(Exists(Path(kHandMadeDir, "uninstall.exe")));
  ExpectLogged(kHandMadeDir, "Hand Made");
  EXPECT_FALSE(wizard.services.KeyExists(RegistryRoot::Machine, kUninstallKeys));
}

// Filebytes the gauge cannot take: reported, and the run goes no further
// than the Folder page.
struct FilebytesCase {
  const char* name;
  const char* filebytes;
  const char* message;
};

const FilebytesCase kBadFilebytes[] = {
    {"minus_one", "-1", "Value must be between 1 and 2147483647."},
    {"lowest", "-2147483648", "Value must be between 1 and 2147483647."},
    {"past_32_bits", "2147483648", "'2147483648' is not a valid integer value."},
};

class InstallFilebytesTest : public InstallRunTest, public testing::WithParamInterface<FilebytesCase> {};

// Catches: a gauge maximum taken whatever it is, or a refusal that comes
// after the first file was written.
TEST_P(InstallFilebytesTest, IsRefusedOnTheFolderPage) {
  OpenFolderPage(HandMadeInstaller({{"a.txt", BytesOf("first")}}, {{"Filebytes", GetParam().filebytes}}), kHandMadeDir);
  const auto before = DriveC(wizard);
  Install();

  EXPECT_EQ(wizard.view.generalErrors, std::vector<std::string>{GetParam().message});
  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabFolder);
  EXPECT_TRUE(DriveC(wizard) == before);
}

INSTANTIATE_TEST_SUITE_P(InstallGaugeMaximum, InstallFilebytesTest, testing::ValuesIn(kBadFilebytes),
                         [](const auto& info) { return std::string(info.param.name); });

// Catches: a run that stops when Exit is confirmed during it, leaving files
// without their log, uninstaller or entry.
// --- Installing over an earlier installation, or over a run cut short ---

// A second program on the same machine: the first one's files, none of its
// registry (this one's fresh).
struct LaterRun {
  TestWizard wizard;
  explicit LaterRun(const TestWizard& earlier) {
    fs::copy(earlier.temp.path(), wizard.temp.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    wizard.services.SetString(RegistryRoot::Machine, kShellFolders, "Common Desktop", kDesktop);
    wizard.services.SetString(RegistryRoot::Machine, kShellFolders, "Common Programs", kPrograms);
  }
  void Install(const Bytes& installer) {
    wizard.Start(installer);
    wizard.view.Click(ControlId::btnShowLicense);
    wizard.view.Click(ControlId::btnAccept);
    wizard.view.SetText(ControlId::labInstallTo, kHandMadeDir);
    wizard.view.answers = {DialogButton::Yes};
    wizard.view.Click(ControlId::btnGoInstall);
  }
  Bytes LogText() { return test::ReadFile(wizard.services.HostPath(Path(kHandMadeDir, "Hand Made.ilg"))); }
};

// Catches: files of the earlier version left for good (never in a log
// again), a file the new version has removed, a user's file or a line
// outside the folder removed, a shortcut the new version no longer makes
// kept, or a log that lists what is gone.
TEST_F(InstallRunTest, UpgradeRemovesWhatTheNewVersionNoLongerHas) {
  const std::string guide = Path(kPrograms, "Hand Made\\Old Guide.lnk");
  OpenFolderPage(HandMadeInstaller({{"a.txt", BytesOf("1a")}, {"old\\b.txt", BytesOf("1b")}, {"c.txt", BytesOf("1c")}},
                                   {{"ShortcutName1", "Old Guide"}, {"ShortcutPath1", "c.txt"}}),
                 kHandMadeDir);
  Install();
  ASSERT_TRUE(Exists(guide));
  test::WriteFile(wizard.services.HostPath(Path(kHandMadeDir, "notes.txt")), std::string("mine"));
  test::WriteFile(wizard.services.HostPath("C:\\victim.txt"), std::string("keep"));
  const std::string log = Path(kHandMadeDir, "Hand Made.ilg");
  wizard.services.WriteWholeFile(log, "C:\\victim.txt\r\n" + wizard.services.ReadWholeFile(log));

  LaterRun second(wizard);
  second.Install(HandMadeInstaller({{"a.txt", BytesOf("2a")}, {"c.txt", BytesOf("2c")}, {"d.txt", BytesOf("2d")}}));
  ASSERT_EQ(second.wizard.view.ActivePage(), ControlId::tabInstalled);
  SandboxServices& after = second.wizard.services;
  for (const char* gone : {"old\\b.txt", "old"})
    EXPECT_FALSE(after.FileExists(Path(kHandMadeDir, gone)) || after.FolderExists(Path(kHandMadeDir, gone))) << gone;
  EXPECT_FALSE(after.FileExists(guide));
  for (const char* kept : {"a.txt", "c.txt", "d.txt", "notes.txt", "uninstall.exe"})
    EXPECT_TRUE(after.FileExists(Path(kHandMadeDir, kept))) << kept;
  EXPECT_EQ(test::ReadFile(after.HostPath(Path(kHandMadeDir, "a.txt"))), BytesOf("2a"));
  EXPECT_TRUE(after.FileExists("C:\\victim.txt"));
  EXPECT_EQ(second.LogText(), LogFile({Path(kHandMadeDir, "a.txt"), Path(kHandMadeDir, "c.txt"), Path(kHandMadeDir, "d.txt"),
                                        Path(kHandMadeDir, "uninstall.exe"), log, Path(kDesktop, "Hand Made.lnk"),
                                        Path(kPrograms, "Hand Made\\Hand Made.lnk")}));
}

// Catches: a log written only at the end, so that a run cut short leaves
// files nothing lists; a run into that folder afterwards that does not take
// them up; a finished log that differs from a first installation's.
TEST_F(InstallRunTest, RunCutShortIsListedAndTheNextRunCompletesIt) {
  const Bytes installer =
      HandMadeInstaller({{"a.txt", BytesOf("first")}, {"sub\\b.txt", BytesOf("second")}, {"c.txt", BytesOf("third")}});
  wizard.services.SetFreeSpace(120);  // the log's first lines and a.txt; sub\b.txt does not fit
  OpenFolderPage(installer, kHandMadeDir);
  Install();
  ASSERT_EQ(wizard.view.generalErrors, std::vector<std::string>{"Stream write error."});
  ExpectLogged(kHandMadeDir, "Hand Made");

  LaterRun again(wizard);
  again.Install(installer);
  ASSERT_EQ(again.wizard.view.ActivePage(), ControlId::tabInstalled);
  EXPECT_EQ(again.LogText(), LogFile({Path(kHandMadeDir, "a.txt"), Path(kHandMadeDir, "sub\\b.txt"),
                                      Path(kHandMadeDir, "c.txt"), Path(kHandMadeDir, "uninstall.exe"),
                                      Path(kHandMadeDir, "Hand Made.ilg"), Path(kDesktop, "Hand Made.lnk"),
                                      Path(kPrograms, "Hand Made\\Hand Made.lnk")}));
}

// The window, looking at the log on disk each time the run is about to
// write a path.
class LogWatchingView : public HeadlessView {
 public:
  using HeadlessView::HeadlessView;
  std::function<void(const std::string&)> onStep;
  void NoteStep(const std::string& step) override {
    if (onStep) onStep(step);
  }
};

// Catches: a path written before its line reaches the log on disk, so that
// a run killed at that moment leaves a file no log lists.
TEST(InstallLogOnDiskTest, EveryPathIsLoggedBeforeItIsWritten) {
  test::TempFolder temp;
  SandboxServices services(temp.path());
  LogWatchingView view(services);
  TfrmInstall form(services, view);
  services.SetString(RegistryRoot::Machine, kShellFolders, "Common Desktop", kDesktop);
  services.ForceFolders(kDesktop);
  test::WriteFile(services.HostPath(test::kInstallerPath),
                  HandMadeInstaller({{"a.txt", BytesOf("1")}, {"x\\y\\b.txt", BytesOf("2")}}));
  services.SetExecutable(test::kInstallerPath);
  const std::string logPath = Path(kHandMadeDir, "Hand Made.ilg");
  std::vector<std::string> written;
  view.onStep = [&](const std::string& step) {
    const std::string path = step.substr(std::string("Writing ").size());
    const Bytes text = test::ReadFile(services.HostPath(logPath));
    InstallLog onDisk;
    onDisk.LoadText(std::string(text.begin(), text.end()));
    ASSERT_FALSE(onDisk.Lines().empty());
    EXPECT_EQ(onDisk.Lines().back(), path);
    if (path != logPath) {
      EXPECT_FALSE(services.FileExists(path)) << path << " was there before its line";
    }
    written.push_back(path);
  };
  view.Create(form);
  view.Click(ControlId::btnShowLicense);
  view.Click(ControlId::btnAccept);
  view.SetText(ControlId::labInstallTo, kHandMadeDir);
  view.Click(ControlId::btnGoInstall);
  ASSERT_EQ(view.ActivePage(), ControlId::tabInstalled);
  EXPECT_EQ(written, (std::vector<std::string>{Path(kHandMadeDir, "a.txt"), Path(kHandMadeDir, "x\\y\\b.txt"),
                                               Path(kHandMadeDir, "uninstall.exe"), logPath,
                                               Path(kDesktop, "Hand Made.lnk")}));
}

// The headless window, doing what a test says the moment a box shows, before
// the box is answered from the script.
class BoxWatchingView : public HeadlessView {
 public:
  using HeadlessView::HeadlessView;
  std::function<void()> onBox;
  DialogButton ShowDialog(const MessageDialog& dialog) override {
    if (onBox) onBox();
    return HeadlessView::ShowDialog(dialog);
  }
};

// Catches: a file another program holds failing the run with no way to
// close the program and go on, the programs not named, Retry not trying the
// same file again (or reading its block twice), or Cancel leaving a run that
// claims to go on.
TEST(InstallFileInUseTest, AsksToCloseTheProgramThenRetriesOrStops) {
  for (const bool retry : {true, false}) {
    SCOPED_TRACE(retry ? "Retry" : "Cancel");
    test::TempFolder temp;
    SandboxServices services(temp.path());
    BoxWatchingView view(services);
    TfrmInstall form(services, view);
    const std::string held = Path(kHandMadeDir, "a.txt");
    test::WriteFile(services.HostPath(held), std::string("old"));
    services.HoldFile(held, "Hand Made Helper");
    test::WriteFile(services.HostPath(test::kInstallerPath),
                    HandMadeInstaller({{"a.txt", BytesOf("new a")}, {"b.txt", BytesOf("new b")}}));
    services.SetExecutable(test::kInstallerPath);
    view.Create(form);
    view.Click(ControlId::btnShowLicense);
    view.Click(ControlId::btnAccept);
    view.SetText(ControlId::labInstallTo, kHandMadeDir);
    view.answers = {DialogButton::Yes, retry ? DialogButton::Retry : DialogButton::Cancel};
    view.onBox = [&] {
      if (view.dialogs.size() == 1) services.Release(held);  // the user closes the program
    };
    view.Click(ControlId::btnGoInstall);

    ASSERT_EQ(view.dialogs.size(), 2u);
    EXPECT_EQ(view.dialogs[1].dialog.kind, DialogKind::Warning);
    EXPECT_EQ(view.dialogs[1].dialog.text,
              "C:\\Apps\\Hand Made\\a.txt is in use by Hand Made Helper. Close it and click Retry, or click Cancel "
              "to stop the installation.");
    EXPECT_EQ(view.dialogs[1].dialog.buttons, (std::vector<DialogButton>{DialogButton::Retry, DialogButton::Cancel}));
    EXPECT_TRUE(view.generalErrors.empty());
    EXPECT_EQ(test::ReadFile(services.HostPath(held)), BytesOf(retry ? "new a" : "old"));
    EXPECT_EQ(services.FileExists(Path(kHandMadeDir, "b.txt")), retry);
    EXPECT_EQ(view.ActivePage(), retry ? ControlId::tabInstalled : ControlId::tabInstalling);
    EXPECT_EQ(view.quitRequested, !retry);
    EXPECT_EQ(form.exitCode, retry ? exit_code::Done : exit_code::RunFailed);
  }
}

TEST_F(InstallRunTest, ExitConfirmedDuringTheRunFinishesItFirst) {
  OpenFolderPage(test::SampleInstaller(wizard.temp));
  bool asked = false;
  wizard.services.SetPumpHook([&] {
    if (asked) return;
    asked = true;
    wizard.view.answers.push_back(DialogButton::Yes);
    wizard.view.Click(ControlId::btnExit4);
  });
  Install();

  EXPECT_TRUE(wizard.view.quitRequested);
  ASSERT_EQ(wizard.view.dialogs.size(), 1u);
  EXPECT_EQ(wizard.view.dialogs[0].dialog.text, "Exit Installer ?");
  EXPECT_TRUE(Exists(Path(kInstallDir, "readme.txt")));
  EXPECT_EQ(wizard.form.exitCode, exit_code::Done) << "the run completed";
  EXPECT_TRUE(Exists(Path(kInstallDir, "uninstall.exe")));
  EXPECT_TRUE(Exists(Path(kInstallDir, "Sample Tool.ilg")));
  EXPECT_TRUE(wizard.services.KeyExists(RegistryRoot::Machine, kSampleKey));
}

// Catches: a start-up that could not read its log leaving the uninstaller's
// size unknown, so the installation writes a stub without its package.
TEST_F(InstallRunTest, AfterAnUnreadableLogTheUninstallerIsWhole) {
  const Bytes installer = test::SampleInstaller(wizard.temp);
  const std::string log = "C:\\Setup\\Sample Tool.ilg";
  test::WriteFile(wizard.services.HostPath(log), std::string("C:\\x\r\n"));
  const std::unique_ptr<File> writer = wizard.services.CreateNewFile(log);  // holds it, unshared
  OpenFolderPage(installer);
  ASSERT_EQ(wizard.view.generalErrors.size(), 1u) << "start-up reports the log it cannot read";
  Install();

  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabInstalled);
  EXPECT_EQ(wizard.view.generalErrors.size(), 1u);
  const int64_t prefix = test::LicenceEnd(installer);
  EXPECT_TRUE(Read(Path(kInstallDir, "uninstall.exe")) == Bytes(installer.begin(), installer.begin() + prefix));
  EXPECT_TRUE(Read(Path(kInstallDir, "readme.txt")) == SampleFiles(wizard).at("readme.txt"));
}

class InstallCompleteTest : public InstallRunTest, public testing::WithParamInterface<bool> {};

// Catches: the program started although Run Program was cleared, or not
// started (or started with parameters or hidden) while it is ticked; started
// with the installer's rights rather than as the signed-in user, or in another
// folder than the installer's current one; OK not ending the wizard or keeping
// the executable open.
TEST_P(InstallCompleteTest, OkStartsTheProgramOnlyWhenTicked) {
  const bool runProgram = GetParam();
  OpenFolderPage(test::SampleInstaller(wizard.temp));
  Install();
  ASSERT_EQ(wizard.view.ActivePage(), ControlId::tabInstalled);
  if (!runProgram) wizard.view.ToggleCheck(ControlId::chkRunProgram);
  ASSERT_TRUE(wizard.services.SetCurrentFolder(kInstallDir));
  wizard.view.Click(ControlId::btnComplete);

  EXPECT_TRUE(wizard.view.quitRequested);
  EXPECT_EQ(wizard.form.selfFile, nullptr);
  const auto& launches = wizard.services.Launches();
  ASSERT_EQ(launches.size(), runProgram ? 1u : 0u);
  if (!runProgram) return;
  EXPECT_EQ(launches[0].file, Path(kInstallDir, "bin\\tool.exe"));
  EXPECT_EQ(launches[0].parameters, "");
  EXPECT_EQ(launches[0].showCommand, show_command::Normal);
  EXPECT_TRUE(launches[0].started);
  EXPECT_TRUE(launches[0].asSignedInUser);
  EXPECT_EQ(launches[0].currentFolder, kInstallDir);
}

INSTANTIATE_TEST_SUITE_P(InstallRunProgram, InstallCompleteTest, testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Ticked" : "Cleared"); });

const std::string kHandMadeMenu = Path(kPrograms, "Hand Made");
const std::string kHandMadeKey = Path(kUninstallKeys, "Hand Made");

// A package that installs no product file, into a folder that is or is not
// there yet.
struct NoFilesCase {
  const char* name;
  const char* filecount;
  bool folderExists;
  const char* filebytes;  // the gauge's maximum
};

const NoFilesCase kNoFiles[] = {
    {"zero_into_new_folder", "0", false, "100000"},
    {"zero_into_existing_folder", "0", true, "100000"},
    {"negative_with_gauge_below_uninstaller", "-1", false, "1"},
};

class InstallWithoutFilesTest : public InstallRunTest, public testing::WithParamInterface<NoFilesCase> {};

// Catches: a package without files losing its uninstaller or its log (a
// folder nobody made), so it could never be removed; a stray file; a gauge
// that does not count the uninstaller or runs past its maximum.
TEST_P(InstallWithoutFilesTest, StillMakesUninstallerShortcutsLogAndEntry) {
  const NoFilesCase& row = GetParam();
  const Bytes installer = HandMadeInstaller({}, {{"Filecount", row.filecount}, {"Filebytes", row.filebytes}});
  if (row.folderExists) wizard.services.ForceFolders(kHandMadeDir);
  OpenFolderPage(installer, kHandMadeDir);
  wizard.view.answers = {DialogButton::Yes};
  Install();

  EXPECT_TRUE(wizard.view.generalErrors.empty());
  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabInstalled);
  EXPECT_EQ(wizard.view.dialogs.size(), row.folderExists ? 1u : 0u);
  const std::vector<std::string> logLines = {Path(kHandMadeDir, "uninstall.exe"), Path(kHandMadeDir, "Hand Made.ilg"),
                                             Path(kDesktop, "Hand Made.lnk"), Path(kHandMadeMenu, "Hand Made.lnk")};
  const std::map<std::string, Bytes> expected = {{"uninstall.exe", UninstallerOf(installer)},
                                                 {"Hand Made.ilg", LogFile(logLines)}};
  EXPECT_EQ(FilesBelow(wizard.services.HostPath(kHandMadeDir)), expected);
  EXPECT_TRUE(wizard.services.ReadShortcut(Path(kDesktop, "Hand Made.lnk")));
  EXPECT_TRUE(wizard.services.ReadShortcut(Path(kHandMadeMenu, "Hand Made.lnk")));
  EXPECT_TRUE(wizard.services.KeyExists(RegistryRoot::Machine, kHandMadeKey));
  const HeadlessView::ControlState& gauge = wizard.view.State(ControlId::mtrProgress);
  EXPECT_EQ(gauge.gaugeMax, ToInt32(row.filebytes));
  EXPECT_EQ(gauge.gaugeProgress, std::min<int64_t>(test::LicenceEnd(installer), ToInt32(row.filebytes)));
}

INSTANTIATE_TEST_SUITE_P(InstallNoFiles, InstallWithoutFilesTest, testing::ValuesIn(kNoFiles),
                         [](const auto& info) { return std::string(info.param.name); });

class InstallRepeatedPathTest : public InstallRunTest, public testing::WithParamInterface<const char*> {};

// Catches: a second entry of the same path (in any case) kept beside the
// first as another file, refused, or left out of the log.
TEST_P(InstallRepeatedPathTest, SecondEntryReplacesTheFirstAndBothAreLogged) {
  const std::string second = GetParam();
  OpenFolderPage(HandMadeInstaller({{"a.txt", BytesOf("first")}, {second, BytesOf("second")}}), kHandMadeDir);
  Install();

  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabInstalled);
  const std::map<std::string, Bytes> installed = FilesBelow(wizard.services.HostPath(kHandMadeDir));
  EXPECT_EQ(installed.size(), 3u) << "one product file beside the uninstaller and the log";
  EXPECT_EQ(Read(Path(kHandMadeDir, "a.txt")), BytesOf("second"));
  const std::vector<std::string>& log = wizard.form.installLog.Lines();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], Path(kHandMadeDir, "a.txt"));
  EXPECT_EQ(log[1], Path(kHandMadeDir, second));
}

INSTANTIATE_TEST_SUITE_P(InstallRepeatedPaths, InstallRepeatedPathTest, testing::Values("a.txt", "A.TXT"),
                         [](const auto& info) { return std::string(info.param[0] == 'a' ? "SameCase" : "OtherCase"); });

// A file entry that stops the run while the files are written: the
// failure's message, nothing of the run's end made, the first file kept.
struct BrokenEntryCase {
  const char* name;
  const char* entry;   // f2's value; empty: as packed
  std::string stored;  // f2's block; empty: its bytes compressed
  const char* message;
};

const Bytes kSecondBytes = BytesOf("second file");

std::string CompressedSecond() { return test::Compressed(kSecondBytes); }
std::string WithBadCheck() {
  std::string block = CompressedSecond();
  block.back() ^= 0x01;
  return block;
}
std::string CutShort() {
  std::string block = CompressedSecond();
  return block.substr(0, block.size() - 4);
}

const BrokenEntryCase kBrokenEntries[] = {
    {"size_letters", "<b.txt><abc>", "", "'abc' is not a valid integer value."},
    {"size_missing", "<b.txt><>", "", "'' is not a valid integer value."},
    {"bad_checksum", "", WithBadCheck(), "Damaged data block."},
    {"cut_short", "", CutShort(), "Damaged data block."},
    {"size_above_block", "<b.txt><12>", "", "Damaged data block."},
    {"size_below_block", "<b.txt><10>", "", "Damaged data block."},
    {"size_negative", "<b.txt><-1>", "", "Damaged data block."},
};

class InstallBrokenEntryTest : public InstallRunTest, public testing::WithParamInterface<BrokenEntryCase> {};

// Catches: a size that is not a number or a block that does not inflate to
// it passed over, so the log, the uninstaller and the entry would claim a
// whole product; a failure that ends the program or removes what was written.
TEST_P(InstallBrokenEntryTest, StopsTheRunWithTheReadersMessage) {
  const BrokenEntryCase& row = GetParam();
  ControlLines changes;
  if (*row.entry) changes.emplace_back("f2", row.entry);
  OpenFolderPage(HandMadeInstaller({{"a.txt", BytesOf("first")}, {"b.txt", kSecondBytes, row.stored}}, changes),
                 kHandMadeDir);
  Install();

  ExpectStoppedInTheFiles(row.message, kHandMadeDir, "Hand Made");
  EXPECT_EQ(Read(Path(kHandMadeDir, "a.txt")), BytesOf("first"));
}

INSTANTIATE_TEST_SUITE_P(InstallBrokenEntries, InstallBrokenEntryTest, testing::ValuesIn(kBrokenEntries),
                         [](const auto& info) { return std::string(info.param.name); });

class InstallShortcutGapTest : public InstallRunTest, public testing::WithParamInterface<ControlLines> {};

// Catches: numbered shortcuts that skip a gap and go on (a fourth made
// after a missing third), or a shortcut without its path dropped or pointed
// anywhere but the installation folder.
TEST_P(InstallShortcutGapTest, NumberedShortcutsEndAtTheFirstGap) {
  OpenFolderPage(HandMadeInstaller({{"a.txt", BytesOf("first")}}, GetParam()), kHandMadeDir);
  Install();

  const std::map<std::string, Bytes> menu = FilesBelow(wizard.services.HostPath(kHandMadeMenu));
  std::vector<std::string> names;
  for (const auto& [name, bytes] : menu) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"Hand Made.lnk", "One.lnk", "Two.lnk"}));
  const auto one = wizard.services.ReadShortcut(Path(kHandMadeMenu, "One.lnk"));
  const auto two = wizard.services.ReadShortcut(Path(kHandMadeMenu, "Two.lnk"));
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->target, Path(kHandMadeDir, "a.txt"));
  EXPECT_EQ(two->target, Path(kHandMadeDir, ""));
  const std::vector<std::string>& log = wizard.form.installLog.Lines();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
            (std::vector<std::string>{Path(kHandMadeMenu, "One.lnk"), Path(kHandMadeMenu, "Two.lnk")}));
}

INSTANTIATE_TEST_SUITE_P(
    InstallShortcutGaps, InstallShortcutGapTest,
    testing::Values(ControlLines{{"ShortcutName1", "One"}, {"ShortcutPath1", "a.txt"}, {"ShortcutName2", "Two"},
                                 {"ShortcutName4", "Four"}, {"ShortcutPath4", "a.txt"}},
                    ControlLines{{"ShortcutName1", "One"}, {"ShortcutPath1", "a.txt"}, {"ShortcutName2", "Two"},
                                 {"ShortcutPath2", ""}, {"ShortcutName3", ""}, {"ShortcutPath3", "a.txt"},
                                 {"ShortcutName4", "Four"}, {"ShortcutPath4", "a.txt"}}),
    [](const auto& info) { return std::string(info.index == 0 ? "ThirdMissing" : "ThirdEmpty"); });

// An empty main-program key: the main shortcuts and Run Program go on with
// what is left of the name or the path.
struct MainShortcutCase {
  const char* name;
  ControlLines changes;
  std::string linkName;
  std::string target;
};

const MainShortcutCase kMainShortcuts[] = {
    {"no_shortcut_name", {{"ExeShortCut", ""}}, "", Path(kHandMadeDir, "a.txt")},
    {"no_program", {{"ExeName", ""}}, "Hand Made", Path(kHandMadeDir, "")},
};

class InstallMainShortcutTest : public InstallRunTest, public testing::WithParamInterface<MainShortcutCase> {};

// Catches: an empty key that stops the run or drops the main shortcuts,
// links logged under other names than they were saved, or a Run Program
// that starts something other than the shortcuts' target.
TEST_P(InstallMainShortcutTest, ShortcutsAndRunProgramFollowTheKeys) {
  const MainShortcutCase& row = GetParam();
  OpenFolderPage(HandMadeInstaller({{"a.txt", BytesOf("first")}}, row.changes), kHandMadeDir);
  Install();
  ASSERT_EQ(wizard.view.ActivePage(), ControlId::tabInstalled);

  const std::vector<std::string> links = {Path(kDesktop, row.linkName + ".lnk"),
                                          Path(kHandMadeMenu, row.linkName + ".lnk")};
  for (const std::string& link : links) {
    const auto shortcut = wizard.services.ReadShortcut(link);
    ASSERT_TRUE(shortcut) << link;
    EXPECT_EQ(shortcut->target, row.target) << link;
    EXPECT_EQ(shortcut->description, row.linkName) << link;
  }
  EXPECT_EQ(wizard.form.installLog.Lines(),
            (std::vector<std::string>{Path(kHandMadeDir, "a.txt"), Path(kHandMadeDir, "uninstall.exe"),
                                      Path(kHandMadeDir, "Hand Made.ilg"), links[0], links[1]}));

  wizard.view.Click(ControlId::btnComplete);
  ASSERT_EQ(wizard.services.Launches().size(), 1u);
  EXPECT_EQ(wizard.services.Launches()[0].file, row.target);
}

INSTANTIATE_TEST_SUITE_P(InstallMainShortcuts, InstallMainShortcutTest, testing::ValuesIn(kMainShortcuts),
                         [](const auto& info) { return std::string(info.param.name); });

// Catches: an opened folder with an empty folder name (the caption then
// ends in "\") whose paths are rewritten, so the log would not name what was
// written, or whose files land anywhere but in that folder.
TEST_F(InstallRunTest, FolderEndingInBackslashIsTakenAsItIs) {
  const std::string folder = "C:\\Apps\\";
  const Bytes installer = HandMadeInstaller({{"a.txt", BytesOf("first")}, {"sub\\b.txt", BytesOf("second")}});
  wizard.services.ForceFolders(folder);
  OpenFolderPage(installer, folder);
  wizard.view.answers = {DialogButton::Yes};
  Install();

  EXPECT_TRUE(wizard.view.generalErrors.empty());
  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabInstalled);
  const std::vector<std::string> logLines = {
      "C:\\Apps\\\\a.txt",         "C:\\Apps\\\\sub\\b.txt",        "C:\\Apps\\\\uninstall.exe",
      "C:\\Apps\\\\Hand Made.ilg", Path(kDesktop, "Hand Made.lnk"), Path(kHandMadeMenu, "Hand Made.lnk")};
  const std::map<std::string, Bytes> expected = {{"a.txt", BytesOf("first")},
                                                 {"sub\\b.txt", BytesOf("second")},
                                                 {"uninstall.exe", UninstallerOf(installer)},
                                                 {"Hand Made.ilg", LogFile(logLines)}};
  EXPECT_EQ(FilesBelow(wizard.services.HostPath(folder)), expected);
  const auto shortcut = wizard.services.ReadShortcut(Path(kDesktop, "Hand Made.lnk"));
  ASSERT_TRUE(shortcut);
  EXPECT_EQ(shortcut->target, "C:\\Apps\\\\a.txt");
  const auto command = wizard.services.Value(RegistryRoot::Machine, kHandMadeKey, "UninstallString");
  ASSERT_TRUE(command);
  EXPECT_EQ(command->data, RegistryText("\"C:\\Apps\\\\uninstall.exe\" uninstall"));
}

// Catches: a large file written without a word to the window for longer than
// one progress step, no report at its end, or the image left anywhere but
// right after the block.
TEST(InstallFileBlockTest, LargeBlockReportsEveryStepAndAtItsEnd) {
  test::TempFolder temp;
  SandboxServices services(temp.path());
  const int32_t size = 80 << 20;
  const std::string block = test::Compressed(Bytes(static_cast<std::size_t>(size)));
  PayloadImage image(BytesOf(block + "next block"));
  std::vector<int64_t> reports;
  ExtractFileBlock(services, image, "C:\\big.bin", size, [&](int64_t written) { reports.push_back(written); });

  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), size);
  int64_t previous = 0;
  for (const int64_t written : reports) {
    EXPECT_GE(written, previous);
    EXPECT_LE(written - previous, kProgressStep) << "after " << previous << " bytes";
    previous = written;
  }
  EXPECT_EQ(fs::file_size(services.HostPath("C:\\big.bin")), static_cast<uintmax_t>(size));
  EXPECT_EQ(image.Position(), static_cast<int64_t>(block.size()));
}

}  // namespace
}  // namespace varnel
