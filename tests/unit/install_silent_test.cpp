// The silent face: the same start-up and runs as the wizard, driven without
// a window, ending with the exit code deployment tools read; and the
// diagnostic log that tells an administrator afterwards what happened.

#include <gtest/gtest.h>

#include "install/ExitCodes.h"
#include "install/SilentRun.h"
#include "install_test_wizard.h"
#include "system/DiagnosticLog.h"
#include "ui/LoggingView.h"

namespace varnel {
namespace {

struct SilentWizard {
  test::TempFolder temp;
  SandboxServices services{temp.path()};
  SilentView view{services};
  TfrmInstall form{services, view};

  int Run(const std::vector<uint8_t>& installer, const std::optional<std::string>& folder,
          const std::string& path = test::kInstallerPath) {
    test::WriteFile(services.HostPath(path), installer);
    services.SetExecutable(path);
    return RunSilently(form, view, folder);
  }
  bool Exists(const std::string& path) { return services.FileExists(path) || services.FolderExists(path); }
};

// Catches: a silent installation that stops at a question, lands anywhere
// but the folder given, starts the program, or ends with anything but 0; an
// existing folder not installed into.
TEST(SilentRunTest, InstallsIntoTheFolderGivenWithoutStartingTheProgram) {
  SilentWizard silent;
  silent.services.ForceFolders("C:\\Silent Tool");  // there already: installed into all the same
  EXPECT_EQ(silent.Run(test::SampleInstaller(silent.temp), "C:\\Silent Tool"), exit_code::Done);
  for (const char* file : {"bin\\tool.exe", "readme.txt", "uninstall.exe", "Sample Tool.ilg"})
    EXPECT_TRUE(silent.Exists(std::string("C:\\Silent Tool\\") + file)) << file;
  EXPECT_TRUE(silent.view.quitRequested);
  EXPECT_TRUE(silent.services.Launches().empty()) << "Run Program never runs";
  ASSERT_EQ(silent.view.dialogs.size(), 1u);
  EXPECT_EQ(silent.view.dialogs[0].answer, DialogButton::Yes);
}

// Catches: a silent installation without a folder given going anywhere but
// where the Folder page would propose.
TEST(SilentRunTest, WithoutAFolderTakesTheProposedOne) {
  SilentWizard silent;
  Manifest manifest = test::WriteSampleProduct(silent.temp.path() / "product-source");
  manifest.targetFolder = "\\Sample Tool";
  silent.services.ForceFolders("C:\\Program Files");
  EXPECT_EQ(silent.Run(test::Pack(manifest, test::FakeStub()), std::nullopt), exit_code::Done);
  EXPECT_TRUE(silent.Exists("C:\\Program Files\\Sample Tool\\bin\\tool.exe"));
}

// Catches: a damaged package, a second run of the product or a failed run
// reported as done, or answered by a box someone must click.
TEST(SilentRunTest, FailuresEndWithTheirCodes) {
  {
    SilentWizard silent;
    std::vector<uint8_t> damaged = test::SampleInstaller(silent.temp);
    damaged.resize(damaged.size() - 10);
    EXPECT_EQ(silent.Run(damaged, "C:\\Silent Tool"), exit_code::DamagedPackage);
    EXPECT_FALSE(silent.Exists("C:\\Silent Tool"));
  }
  {
    SilentWizard silent;
    silent.services.ClaimElsewhere("Sample Tool");
    EXPECT_EQ(silent.Run(test::SampleInstaller(silent.temp), "C:\\Silent Tool"), exit_code::AnotherRunning);
    EXPECT_FALSE(silent.Exists("C:\\Silent Tool"));
  }
  {
    SilentWizard silent;
    silent.services.SetFreeSpace(100);
    EXPECT_EQ(silent.Run(test::SampleInstaller(silent.temp), "C:\\Silent Tool"), exit_code::RunFailed);
    EXPECT_EQ(silent.view.generalErrors, std::vector<std::string>{"Stream write error."});
  }
}

// Catches: a silent installation that waits for ever on a file another
// program holds, or gives up at once, or ends with a code that hides it.
TEST(SilentRunTest, FileHeldTooLongEndsTheRun) {
  test::TempFolder temp;
  SandboxServices services(temp.path());
  SilentView view(services, std::chrono::milliseconds(0));
  TfrmInstall form(services, view);
  test::WriteFile(services.HostPath("C:\\Silent Tool\\readme.txt"), std::string("old"));
  services.HoldFile("C:\\Silent Tool\\readme.txt", "");
  test::WriteFile(services.HostPath(test::kInstallerPath), test::SampleInstaller(temp));
  services.SetExecutable(test::kInstallerPath);
  EXPECT_EQ(RunSilently(form, view, "C:\\Silent Tool"), exit_code::RunFailed);
  ASSERT_EQ(view.dialogs.size(), 12u) << "the folder question, ten tries again and the last one given up";
  EXPECT_EQ(view.dialogs.back().answer, DialogButton::Cancel);
  EXPECT_EQ(view.dialogs.back().dialog.text,
            "C:\\Silent Tool\\readme.txt is in use by another program. Close it and click Retry, or click Cancel to "
            "stop the installation.");
}

// Catches: a silent uninstaller that does not remove the installation, does
// not hand its own file to the removal batch, or ends with anything but 0.
TEST(SilentRunTest, UninstallerRemovesTheInstallationAndStartsTheBatch) {
  SilentWizard first;
  ASSERT_EQ(first.Run(test::SampleInstaller(first.temp), "C:\\Silent Tool"), exit_code::Done);
  SandboxServices services(first.temp.path());  // another process: the first one's claim ended with it
  SilentView view(services);
  TfrmInstall uninstaller(services, view);
  services.SetExecutable("C:\\Silent Tool\\uninstall.exe");
  EXPECT_EQ(RunSilently(uninstaller, view, std::nullopt), exit_code::Done);
  EXPECT_FALSE(first.Exists("C:\\Silent Tool\\bin"));
  EXPECT_FALSE(first.Exists("C:\\Silent Tool\\readme.txt"));
  ASSERT_EQ(services.Launches().size(), 1u);
  EXPECT_EQ(services.Launches()[0].file, "C:\\Windows\\system32\\cmd.exe");
}

// Catches: a diagnostic log without time stamps, in the ANSI code page
// instead of UTF-8, missing the file being written or a box with its answer.
TEST(DiagnosticLogTest, TellsThePagesTheFilesAndEveryBox) {
  SilentWizard silent;
  const std::vector<uint8_t> installer = test::SampleInstaller(silent.temp);
  test::WriteFile(silent.services.HostPath(test::kInstallerPath), installer);
  silent.services.SetExecutable(test::kInstallerPath);
  silent.services.ForceFolders("C:\\Caf\xE9");
  {
    DiagnosticLog log(silent.services, "C:\\setup.log");
    LoggingView logged(silent.view, log);
    TfrmInstall form(silent.services, logged);
    log.Write("Folder given: C:\\Caf\xE9");
    EXPECT_EQ(RunSilently(form, silent.view, "C:\\Caf\xE9"), exit_code::Done);
  }
  const std::string text = silent.services.ReadWholeFile("C:\\setup.log");
  for (const char* line : {"2026-12-13 09:30:15.250 Folder given: C:\\Caf\xC3\xA9\r\n",
                           "2026-12-13 09:30:15.250 Page: Installing\r\n",
                           "2026-12-13 09:30:15.250 Installing : bin\\tool.exe\r\n",
                           "2026-12-13 09:30:15.250 Warning: Folder already exists, existing files may be "
                           "overwritten. Are you sure you want to install the software here? -> Yes\r\n",
                           "2026-12-13 09:30:15.250 Page: Complete\r\n", "2026-12-13 09:30:15.250 Ending\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

// Catches: a log that cannot be written stopping the run it should only
// have witnessed.
TEST(DiagnosticLogTest, UnwritableLogIsLeftOut) {
  SilentWizard silent;
  DiagnosticLog log(silent.services, "Q:\\no drive\\setup.log");
  log.Write("nothing");
  LoggingView logged(silent.view, log);
  TfrmInstall form(silent.services, logged);
  test::WriteFile(silent.services.HostPath(test::kInstallerPath), test::SampleInstaller(silent.temp));
  silent.services.SetExecutable(test::kInstallerPath);
  EXPECT_EQ(RunSilently(form, silent.view, "C:\\Silent Tool"), exit_code::Done);
}

}  // namespace
}  // namespace varnel
