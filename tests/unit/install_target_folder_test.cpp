// The target folder on the headless window and the sandbox: the proposal
// made at start-up, then the chooser driven the way a user drives it.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "PackageWriter.h"
#include "install_test_wizard.h"
#include "system/PathText.h"

namespace varnel {
namespace {

using test::TestWizard;

constexpr const char* kWindowsKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

// A package that carries only what start-up reads; no TargetFolder line when
// the target is absent.
std::vector<uint8_t> PackageWithTarget(const std::optional<std::string>& target) {
  ControlLines lines = {{"AppName", "Folder Test"}};
  if (target) lines.push_back({"TargetFolder", *target});
  lines.push_back({"infoAbout", "0"});
  lines.push_back({"infoInstall", "0"});
  return test::Assemble(test::FakeStub(), ControlBlockText(lines));
}

void MakeFolders(TestWizard& wizard, std::initializer_list<const char*> folders) {
  for (const char* folder : folders) std::filesystem::create_directories(wizard.services.HostPath(folder));
}

struct ProposalCase {
  const char* name;
  std::optional<std::string> target;
  std::vector<const char*> existing;  // folders on the machine besides C:\Program Files
  const char* baseFolder;
  const char* edit;
  const char* label;
  const char* currentFolder;  // the process's, after start-up
};

// Catches: the wrong component replaced, the final "\" of the parent lost or
// doubled, a label filled when the parent does not exist or the name is
// empty, a failure that is reported, or a list change taken for the user's
// while the chooser is still hidden.
const ProposalCase kProposals[] = {
    {"ParentExists", "PF\\Maker\\Product", {"C:\\Program Files\\Maker"}, "C:\\Program Files\\Maker\\", "Product",
     "C:\\Program Files\\Maker\\Product", "C:\\Program Files\\Maker"},
    {"ParentMissing", "PF\\Maker\\Product", {}, "C:\\Program Files\\Maker\\", "", "", "C:\\"},
    {"BackslashThenName", "\\Product", {}, "C:\\Program Files\\", "Product", "C:\\Program Files\\Product",
     "C:\\Program Files"},
    {"NameOnly", "Product", {}, "C:\\Program Files", "Product", "C:\\Program Files\\Product", "C:\\Program Files"},
    {"EndsInBackslash", "PF\\Maker\\", {"C:\\Program Files\\Maker"}, "C:\\Program Files\\Maker\\", "", "",
     "C:\\Program Files\\Maker"},
    {"DriveReplacedLikeAnyComponent", "C:\\Program Files\\Product", {}, "C:\\Program Files\\Program Files\\", "",
     "", "C:\\"},
    {"DriveReplacedAndItsFolderExists", "C:\\Program Files\\Product", {"C:\\Program Files\\Program Files"},
     "C:\\Program Files\\Program Files\\", "Product", "C:\\Program Files\\Program Files\\Product",
     "C:\\Program Files\\Program Files"},
    {"KeyAbsent", std::nullopt, {}, "C:\\Program Files", "", "", "C:\\Program Files"},
};

void PrintTo(const ProposalCase& c, std::ostream* out) { *out << c.name; }

class ProposalTest : public testing::TestWithParam<ProposalCase> {};

TEST_P(ProposalTest, ReRootsTheTargetInProgramFiles) {
  const ProposalCase& c = GetParam();
  TestWizard wizard;
  MakeFolders(wizard, {"C:\\Program Files"});
  for (const char* folder : c.existing) MakeFolders(wizard, {folder});
  wizard.Start(PackageWithTarget(c.target));

  EXPECT_EQ(wizard.form.baseFolder, c.baseFolder);
  EXPECT_EQ(wizard.view.Text(ControlId::edtFolder), c.edit);
  EXPECT_EQ(wizard.view.Text(ControlId::labInstallTo), c.label);
  EXPECT_EQ(wizard.services.CurrentFolder(), c.currentFolder);
  EXPECT_EQ(wizard.view.OpenedFolder(ControlId::DirectoryListBox1), c.currentFolder);
  EXPECT_FALSE(wizard.view.Visible(ControlId::panChoose));
  EXPECT_TRUE(wizard.view.generalErrors.empty());
  EXPECT_TRUE(wizard.view.dialogs.empty());
  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabIntro);
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, ProposalTest, testing::ValuesIn(kProposals),
                         [](const auto& info) { return std::string(info.param.name); });

// Catches: a proposal that follows the registry's program files folder only
// halfway, or splits a double-byte character whose second byte is "\"
// (Shift-JIS 0x95 0x5C) and so doubles or drops the separator.
TEST(ProposalTest, ProgramFilesFolderFromTheRegistryInADoubleByteCodePage) {
  const std::string folder = "C:\\\x95\x5C";  // C:\ and one character ending in byte 0x5C
  struct Case {
    const char* target;
    std::string label;
  };
  const Case cases[] = {
      {"Product", folder + "\\Product"},          // the base's last byte is no separator
      {"\x95\x5C\\Product", folder + "\\Product"},  // the first component holds byte 0x5C
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    TestWizard wizard;
    wizard.services.SetLeadByteTest(ShiftJisLeadByte);
    wizard.services.SetString(RegistryRoot::Machine, kWindowsKey, "ProgramFilesDir", folder);
    MakeFolders(wizard, {folder.c_str()});
    wizard.Start(PackageWithTarget(std::string(c.target)));
    EXPECT_EQ(wizard.view.Text(ControlId::labInstallTo), c.label);
  }
}

// Catches: a new version proposed somewhere else than where the product is
// installed, so that the old one stays beside it; or an entry whose folder
// holds no log of the product (removed by hand) still taken.
TEST(ProposalTest, InstalledVersionsFolderIsProposed) {
  const char* kEntry = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Folder Test";
  for (const bool logThere : {true, false}) {
    SCOPED_TRACE(logThere ? "log there" : "log gone");
    TestWizard wizard;
    wizard.services.AddDrive('D');
    MakeFolders(wizard, {"C:\\Program Files", "D:\\Apps\\Tool"});
    wizard.services.SetString(RegistryRoot::Machine, kEntry, "InstallLocation", "D:\\Apps\\Tool");
    if (logThere) test::WriteFile(wizard.services.HostPath("D:\\Apps\\Tool\\Folder Test.ilg"), std::string("x\r\n"));
    wizard.Start(PackageWithTarget("\\Tool"));  // the same name as the installed folder's
    EXPECT_EQ(wizard.view.Text(ControlId::labInstallTo), logThere ? "D:\\Apps\\Tool" : "C:\\Program Files\\Tool");
    EXPECT_EQ(wizard.form.baseFolder, logThere ? "D:\\Apps\\" : "C:\\Program Files\\");
    EXPECT_TRUE(wizard.view.generalErrors.empty());
  }
}

// Catches: a proposal skipped in uninstall mode, which leaves the removal
// batch started in the wrong current folder.
TEST(ProposalTest, UninstallModeStillOpensTheBaseFolder) {
  TestWizard wizard;
  MakeFolders(wizard, {"C:\\Program Files"});
  wizard.LayOwnLog("Folder Test");
  wizard.Start(PackageWithTarget("\\Product"), test::kUninstallerPath);
  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabUninstall);
  EXPECT_EQ(wizard.services.CurrentFolder(), "C:\\Program Files");
}

// The chooser, continuing from a proposal of C:\Program Files\Product.
class ChooserTest : public testing::Test {
 protected:
  void SetUp() override {
    MakeFolders(wizard, {"C:\\Program Files", "C:\\Apps", "C:\\Gone"});
    wizard.services.AddDrive('D');
    wizard.Start(PackageWithTarget("\\Product"));
    wizard.view.Click(ControlId::btnShowLicense);
    wizard.view.Click(ControlId::btnAccept);
  }
  void ExpectChoice(const std::string& base, const std::string& edit, const std::string& label) {
    EXPECT_EQ(wizard.form.baseFolder, base);
    EXPECT_EQ(wizard.view.Text(ControlId::edtFolder), edit);
    EXPECT_EQ(wizard.view.Text(ControlId::labInstallTo), label);
  }
  TestWizard wizard;
};

struct Step {
  const char* action;
  std::function<void(HeadlessView&)> act;
  const char* baseFolder;
  const char* edit;
  const char* label;
};

// Catches: a label that misses or doubles the "\" after a drive's root, a
// name trimmed or altered, a click that moves more than it should, or a
// drive switch that does not reach BaseFolder.
TEST_F(ChooserTest, FollowsTheUsersActions) {
  const Step steps[] = {
      {"Choose...", [](HeadlessView& v) { v.Click(ControlId::btnChoose); }, "C:\\Program Files\\", "Product",
       "C:\\Program Files\\Product"},
      {"double-click C:\\", [](HeadlessView& v) { v.DoubleClickFolder("C:\\"); }, "C:\\", "Product",
       "C:\\Product"},
      {"double-click C:\\Apps", [](HeadlessView& v) { v.DoubleClickFolder("C:\\Apps"); }, "C:\\Apps", "Product",
       "C:\\Apps\\Product"},
      {"type \" 2\"", [](HeadlessView& v) { v.Type(ControlId::edtFolder, "Product 2"); }, "C:\\Apps", "Product 2",
       "C:\\Apps\\Product 2"},
      {"choose D:", [](HeadlessView& v) { v.ChooseDrive('D'); }, "D:\\", "Product 2", "D:\\Product 2"},
      {"empty the name", [](HeadlessView& v) { v.Type(ControlId::edtFolder, ""); }, "D:\\", "", "D:\\"},
      {"type a deeper path", [](HeadlessView& v) { v.Type(ControlId::edtFolder, "Maker\\Product"); }, "D:\\",
       "Maker\\Product", "D:\\Maker\\Product"},
      {"type a leading \"\\\"", [](HeadlessView& v) { v.Type(ControlId::edtFolder, "\\Lead "); }, "D:\\",
       "\\Lead ", "D:\\\\Lead "},
      {"choose C: again", [](HeadlessView& v) { v.ChooseDrive('C'); }, "C:\\Apps", "\\Lead ", "C:\\Apps\\\\Lead "},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.action);
    step.act(wizard.view);
    ExpectChoice(step.baseFolder, step.edit, step.label);
    EXPECT_EQ(wizard.services.CurrentFolder(), wizard.view.OpenedFolder(ControlId::DirectoryListBox1));
  }
  EXPECT_TRUE(wizard.view.Visible(ControlId::panChoose));
  EXPECT_TRUE(wizard.view.generalErrors.empty());
}

// Catches: the chooser reachable before "Choose...", so the list could move
// BaseFolder while the label still shows the proposal.
TEST_F(ChooserTest, ListCannotBeUsedBeforeChoose) {
  EXPECT_THROW(wizard.view.DoubleClickFolder("C:\\"), std::logic_error);
  EXPECT_THROW(wizard.view.ChooseDrive('D'), std::logic_error);
  ExpectChoice("C:\\Program Files\\", "Product", "C:\\Program Files\\Product");
}

// Catches: a folder or drive that cannot be opened and still moves BaseFolder,
// the label or the current folder, or whose error is swallowed.
TEST_F(ChooserTest, FolderOrDriveThatCannotBeOpenedShowsTheErrorAndKeepsTheChoice) {
  wizard.services.AddDrive('E');
  wizard.view.Click(ControlId::btnChoose);
  wizard.view.DoubleClickFolder("C:\\");
  std::filesystem::remove(wizard.services.HostPath("C:\\Gone"));  // removed after the list showed it
  std::filesystem::remove(wizard.services.HostPath("E:\\"));      // a drive without its medium

  wizard.view.DoubleClickFolder("C:\\Gone");
  wizard.view.ChooseDrive('E');

  EXPECT_EQ(wizard.view.generalErrors,
            (std::vector<std::string>{"Cannot open the folder \"C:\\Gone\"", "Cannot open the folder \"E:\\\""}));
  ExpectChoice("C:\\", "Product", "C:\\Product");
  EXPECT_EQ(wizard.services.CurrentFolder(), "C:\\");
  EXPECT_EQ(wizard.view.OpenedFolder(ControlId::DirectoryListBox1), "C:\\");
}

}  // namespace
}  // namespace varnel
