// Start-up on the headless window: every way it can end, on packages made by
// the builder and on hand-assembled ones the builder would never write.

#include <gtest/gtest.h>

#include "install/ExitCodes.h"
#include "PackageWriter.h"
#include "install/TfrmInstall.h"
#include "install_test_wizard.h"
#include "support/TestJpeg.h"

namespace varnel {
namespace {

using test::Compressed;
using test::LicenceEnd;
using test::TestWizard;

const std::string kWelcomeSample =
    "Welcome.  This program will install Sample Tool.  It is recommended that you exit all other programs before "
    "continuing.";

// Catches: a start-up that skips a stage, reads blocks out of order or shows
// the wrong text, or records the uninstaller's size from the wrong place.
TEST(StartupTest, InstallModeShowsTheProductOnTheIntroPage) {
  TestWizard wizard;
  const std::vector<uint8_t> installer = test::SampleInstaller(wizard.temp);
  wizard.Start(installer);

  const HeadlessView& view = wizard.view;
  EXPECT_EQ(view.ActivePage(), ControlId::tabIntro);
  EXPECT_EQ(view.Text(ControlId::labTitle), "Sample Tool");
  EXPECT_EQ(view.Text(ControlId::labWelcome), kWelcomeSample);
  EXPECT_EQ(view.State(ControlId::imgSplash).picture.width, 128);
  EXPECT_EQ(view.State(ControlId::imgSplash).picture.height, 296);
  EXPECT_EQ(view.State(ControlId::imgIcon).picture.width, 48);
  EXPECT_EQ(view.State(ControlId::richAbout).richText, "{\\rtf1\\ansi {\\b Sample} tool.\\par}");
  EXPECT_EQ(view.State(ControlId::richLicense).richText, "Use it well.\r\n");
  EXPECT_EQ(view.State(ControlId::btnShowLicense).image, 0);
  EXPECT_EQ(view.State(ControlId::btnUninstallExit).image, 3);
  EXPECT_TRUE(view.dialogs.empty());
  EXPECT_TRUE(view.plainMessages.empty());
  EXPECT_TRUE(view.generalErrors.empty());
  EXPECT_FALSE(view.quitRequested);

  EXPECT_EQ(wizard.form.appName, "Sample Tool");
  EXPECT_EQ(wizard.form.uninstallerSize, LicenceEnd(installer));
  EXPECT_EQ(wizard.form.payloadImage.Position(), LicenceEnd(installer));
  EXPECT_EQ(wizard.form.installLog.Count(), 0u);
  EXPECT_NE(wizard.form.selfFile, nullptr);
}

// Catches: the wrong registry root tried first, a fallback value name not
// tried, or a missing program files folder left empty.
TEST(StartupTest, SystemFoldersComeFromMachineThenUserValues) {
  TestWizard wizard;
  const std::string shellFolders = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
  wizard.services.SetString(RegistryRoot::User, shellFolders, "Programs", "C:\\User\\Programs");
  wizard.services.SetString(RegistryRoot::Machine, shellFolders, "Common Desktop", "C:\\Public\\Desktop");
  wizard.services.SetString(RegistryRoot::User, shellFolders, "Desktop", "C:\\User\\Desktop");
  wizard.Start(test::SampleInstaller(wizard.temp));

  EXPECT_EQ(wizard.form.programsFolder, "C:\\User\\Programs");
  EXPECT_EQ(wizard.form.desktopFolder, "C:\\Public\\Desktop");
  EXPECT_EQ(wizard.form.programFilesDir, "C:\\Program Files");
}

// Catches: the log looked for anywhere but beside the executable, or found
// but not loaded.
TEST(StartupTest, LogBesideTheExecutableOpensTheUninstallPage) {
  TestWizard wizard;
  wizard.LayOwnLog("Sample Tool", "C:\\Setup\\bin\\tool.exe\r\n");
  wizard.Start(test::SampleInstaller(wizard.temp), test::kUninstallerPath);

  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabUninstall);
  EXPECT_EQ(wizard.view.Text(ControlId::labUninstall), "Are you sure you want to uninstall Sample Tool ?");
  ASSERT_EQ(wizard.form.installLog.Count(), 2u);
  EXPECT_EQ(wizard.form.installLog.Line(1), test::kUninstallerPath);
  EXPECT_EQ(std::count(wizard.view.pagesShown.begin(), wizard.view.pagesShown.end(), ControlId::tabIntro), 1)
      << "the Intro page is selected once, by the window's first step, and never shown after";
}

// Catches: a log that exists but cannot be read leaving the uninstaller's size
// unknown, so an installation started from there writes a stub without its
// package as uninstall.exe.
TEST(StartupTest, UnreadableLogReportsAndKeepsTheUninstallerSize) {
  TestWizard wizard;
  const std::vector<uint8_t> installer = test::SampleInstaller(wizard.temp);
  const std::string log = "C:\\Setup\\Sample Tool.ilg";
  test::WriteFile(wizard.services.HostPath(log), std::string("C:\\x\r\n"));
  const std::unique_ptr<File> writer = wizard.services.CreateNewFile(log);  // holds it, unshared
  wizard.Start(installer);

  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabIntro);
  ASSERT_EQ(wizard.view.generalErrors.size(), 1u);
  EXPECT_EQ(wizard.view.generalErrors[0].rfind("Cannot open file \"C:\\Setup\\Sample Tool.ilg\". ", 0), 0u);
  EXPECT_EQ(wizard.form.uninstallerSize, LicenceEnd(installer));
}

// Catches: a folder of the log's name taken for the log.
TEST(StartupTest, FolderNamedLikeTheLogLeavesInstallMode) {
  TestWizard wizard;
  wizard.services.CreateFolder("C:\\Setup");
  wizard.services.CreateFolder("C:\\Setup\\Sample Tool.ilg");
  wizard.Start(test::SampleInstaller(wizard.temp));
  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabIntro);
  EXPECT_GT(wizard.form.uninstallerSize, 0);
}

// Damaged installers: each failure before the control block is read ends the
// program with its own message and nothing of the package shown.
struct DamageCase {
  const char* name;
  void (*damage)(TestWizard& wizard, std::vector<uint8_t>& installer);
  const char* message;
};

const DamageCase kDamageCases[] = {
    {"bare stub", [](TestWizard&, std::vector<uint8_t>& installer) { installer = test::FakeStub(); },
     "Can't find control information (damaged installer?)"},
    {"no end marker",
     [](TestWizard&, std::vector<uint8_t>& installer) {
       installer = test::Assemble(test::FakeStub(), "\r\nAppName=Cut Short\r\ninfoAbout=1\r\n");
     },
     "Control information not terminated (damaged installer?)"},
    {"one changed byte",
     [](TestWizard&, std::vector<uint8_t>& installer) { installer[installer.size() - 100] ^= 0x01; },
     "Checksum error (damaged installer?)"},
    {"registry value of the wrong type",
     [](TestWizard& wizard, std::vector<uint8_t>&) {
       wizard.services.SetValue(RegistryRoot::Machine,
                                "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                                "Common Programs", registry_type::Dword, std::string("\x01\0\0\0", 4));
     },
     "Failed to initialise (damaged installer?)"},
};

class DamagedStartupTest : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStartupTest, ShowsItsMessageAndEnds) {
  TestWizard wizard;
  std::vector<uint8_t> installer = test::SampleInstaller(wizard.temp);
  GetParam().damage(wizard, installer);
  wizard.view.answers = {DialogButton::Abort};
  wizard.Start(installer);

  const HeadlessView& view = wizard.view;
  ASSERT_EQ(view.dialogs.size(), 1u);
  EXPECT_EQ(view.dialogs[0].dialog.kind, DialogKind::Error);
  EXPECT_EQ(view.dialogs[0].dialog.text, GetParam().message);
  EXPECT_EQ(view.dialogs[0].dialog.buttons, std::vector<DialogButton>{DialogButton::Abort});
  EXPECT_TRUE(view.quitRequested);
  EXPECT_EQ(view.Text(ControlId::labTitle), "Software Title");
  EXPECT_TRUE(view.State(ControlId::richAbout).richText.empty());
  EXPECT_TRUE(view.generalErrors.empty());
  EXPECT_EQ(wizard.form.uninstallerSize, 0);
  EXPECT_EQ(wizard.form.exitCode, exit_code::DamagedPackage);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStartupTest, testing::ValuesIn(kDamageCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

// Catches: a second installer of the same product running on beside the
// first, or one of another product stopped by it.
TEST(StartupTest, SecondRunOfTheSameProductSaysSoAndEnds) {
  for (const std::string other : {"Sample Tool", "Other Tool"}) {
    SCOPED_TRACE(other);
    TestWizard wizard;
    wizard.services.ClaimElsewhere(other);
    wizard.view.answers = {DialogButton::OK};
    wizard.Start(test::SampleInstaller(wizard.temp));
    const bool refused = other == "Sample Tool";
    EXPECT_EQ(wizard.view.quitRequested, refused);
    EXPECT_EQ(wizard.form.exitCode, refused ? exit_code::AnotherRunning : exit_code::Done);
    if (refused) {
      ASSERT_EQ(wizard.view.dialogs.size(), 1u);
      EXPECT_EQ(wizard.view.dialogs[0].dialog.text,
                "Another installer or uninstaller of Sample Tool is running. Wait until it has finished, then try "
                "again.");
    }
  }
}

// Catches: an executable that cannot be opened reported as anything but a
// failure to initialise.
TEST(StartupTest, MissingExecutableFailsToInitialise) {
  TestWizard wizard;
  wizard.services.SetExecutable("C:\\Nowhere\\setup.exe");
  wizard.view.answers = {DialogButton::Abort};
  wizard.view.Create(wizard.form);
  ASSERT_EQ(wizard.view.dialogs.size(), 1u);
  EXPECT_EQ(wizard.view.dialogs[0].dialog.text, "Failed to initialise (damaged installer?)");
  EXPECT_TRUE(wizard.view.quitRequested);
}

// Catches: an executable whose reading fails part-way reported as a failure
// to initialise, without the platform's own text first.
TEST(StartupTest, ExecutableUnreadablePartWayIsReportedThenNotFound) {
  TestWizard wizard;
  wizard.services.SetReadableBytes(1000);
  wizard.view.answers = {DialogButton::OK, DialogButton::Abort};
  wizard.Start(test::SampleInstaller(wizard.temp));

  const HeadlessView& view = wizard.view;
  ASSERT_EQ(view.dialogs.size(), 2u);
  EXPECT_EQ(view.dialogs[0].dialog.kind, DialogKind::Information);
  EXPECT_EQ(view.dialogs[0].dialog.text, "Stream read error");
  EXPECT_EQ(view.dialogs[0].dialog.buttons, std::vector<DialogButton>{DialogButton::OK});
  EXPECT_EQ(view.dialogs[1].dialog.text, "Can't find control information (damaged installer?)");
  EXPECT_TRUE(view.quitRequested);
}

// Catches: the uninstaller's own copy, cut short after the licence and so
// unbalanced, refused because its name is compared with letter case.
TEST(StartupTest, UnbalancedCopyNamedUninstallExeStarts) {
  TestWizard wizard;
  std::vector<uint8_t> installer = test::SampleInstaller(wizard.temp);
  installer.resize(static_cast<size_t>(LicenceEnd(installer)));
  wizard.Start(installer, "C:\\Apps\\Sample Tool\\UnInstall.EXE");
  EXPECT_TRUE(wizard.view.dialogs.empty());
  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabIntro);
  EXPECT_EQ(wizard.view.Text(ControlId::labTitle), "Sample Tool");
}

// Hand-assembled packages: the optional pictures fail silently, the texts
// and the mode decision report through the general error box.
struct Package {
  ControlLines lines;
  std::string blocks;
};

std::vector<uint8_t> Assembled(const Package& package) {
  return test::Assemble(test::FakeStub(), ControlBlockText(package.lines) + package.blocks);
}

const std::vector<uint8_t> kIconJpeg = test::MakeTestJpeg(40, 36);

// Catches: a bad splash size that is reported, or that moves the position
// so the icon is read from the wrong place.
TEST(StartupTest, NonNumericSplashIsSkippedSilently) {
  TestWizard wizard;
  wizard.Start(Assembled({{{"AppName", "Pics"},
                           {"Splash", "big"},
                           {"Icon", std::to_string(kIconJpeg.size())},
                           {"infoAbout", "5"},
                           {"infoInstall", "3"}},
                          Compressed(kIconJpeg) + "aboutlic"}));
  const HeadlessView& view = wizard.view;
  EXPECT_TRUE(view.State(ControlId::imgSplash).picture.Empty());
  EXPECT_EQ(view.State(ControlId::imgIcon).picture.width, 40);
  EXPECT_EQ(view.State(ControlId::richAbout).richText, "about");
  EXPECT_EQ(view.State(ControlId::richLicense).richText, "lic");
  EXPECT_TRUE(view.plainMessages.empty());
  EXPECT_TRUE(view.generalErrors.empty());
}

// Catches: a damaged picture block that is not reported, or that stops start-up.
TEST(StartupTest, SplashThatCannotBeExpandedIsReportedAndLeftEmpty) {
  TestWizard wizard;
  std::string block = Compressed(kIconJpeg);
  block[block.size() / 2] ^= 0x5A;
  wizard.Start(Assembled({{{"AppName", "Pics"}, {"Splash", std::to_string(kIconJpeg.size())}, {"infoAbout", "0"},
                           {"infoInstall", "0"}},
                          block}));
  EXPECT_EQ(wizard.view.plainMessages, std::vector<std::string>{"Error expanding splash image"});
  EXPECT_TRUE(wizard.view.State(ControlId::imgSplash).picture.Empty());
  EXPECT_EQ(wizard.view.Text(ControlId::labTitle), "Pics");
  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabIntro);
}

// Catches: the texts read from anywhere but the data start when there are
// no pictures.
TEST(StartupTest, WithoutPicturesTheAboutTextStartsTheData) {
  TestWizard wizard;
  wizard.Start(Assembled({{{"AppName", "Plain"}, {"infoAbout", "4"}, {"infoInstall", "4"}}, "ABCDEFGH"}));
  EXPECT_TRUE(wizard.view.State(ControlId::imgSplash).picture.Empty());
  EXPECT_TRUE(wizard.view.State(ControlId::imgIcon).picture.Empty());
  EXPECT_EQ(wizard.view.State(ControlId::richAbout).richText, "ABCD");
  EXPECT_EQ(wizard.view.State(ControlId::richLicense).richText, "EFGH");
}

// Catches: a missing product name treated as an error, or a log name other
// than ".ilg" looked for.
TEST(StartupTest, NoAppNameGivesEmptyTitleAndLooksForDotIlg) {
  TestWizard wizard;
  wizard.LayOwnLog("");
  wizard.Start(Assembled({{{"infoAbout", "1"}, {"infoInstall", "1"}}, "ab"}), test::kUninstallerPath);
  EXPECT_EQ(wizard.view.Text(ControlId::labTitle), "");
  EXPECT_EQ(wizard.view.Text(ControlId::labWelcome),
            "Welcome.  This program will install .  It is recommended that you exit all other programs before "
            "continuing.");
  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabUninstall);
  EXPECT_EQ(wizard.view.Text(ControlId::labUninstall), "Are you sure you want to uninstall  ?");
}

// The last stages have no handling of their own: their failure is shown in
// the general error box and the window stays on the Intro page undecided.
struct LateFailureCase {
  const char* name;
  Package package;
  const char* error;
  const char* about;
};

const LateFailureCase kLateFailures[] = {
    {"no_infoAbout", {{{"AppName", "T"}, {"infoInstall", "1"}}, "ab"}, "'' is not a valid integer value.", ""},
    {"licence_past_the_end",
     {{{"AppName", "T"}, {"infoAbout", "2"}, {"infoInstall", "9999"}}, "ab"},
     "Stream read error.",
     "ab"},
};

class LateFailureTest : public testing::TestWithParam<LateFailureCase> {};

TEST_P(LateFailureTest, ReportsAndStaysOnIntroWithoutModeDecision) {
  TestWizard wizard;
  wizard.Start(Assembled(GetParam().package));
  EXPECT_EQ(wizard.view.generalErrors, std::vector<std::string>{GetParam().error});
  EXPECT_TRUE(wizard.view.dialogs.empty());
  EXPECT_FALSE(wizard.view.quitRequested);
  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabIntro);
  EXPECT_EQ(wizard.view.Text(ControlId::labTitle), "T");
  EXPECT_EQ(wizard.view.State(ControlId::richAbout).richText, GetParam().about);
  EXPECT_TRUE(wizard.view.State(ControlId::richLicense).richText.empty());
  EXPECT_EQ(wizard.form.uninstallerSize, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LateFailureTest, testing::ValuesIn(kLateFailures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnel
