// The uninstall run on the sandbox services and the headless window: the walk
// over the install log, the pruning of emptied folders and what it must never
// touch, the uninstall entry, the leftover report, and the removal batch that
// OK leaves behind for the uninstaller's own file and folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <stdexcept>

#include "PackageWriter.h"
#include "install/ExitCodes.h"
#include "install_test_wizard.h"
#include "uninstall/FolderPruning.h"
#include "uninstall/RemovalScope.h"

namespace varnel {
namespace {

constexpr const char* kShellFolders = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kUninstallKeys = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr const char* kLeftovers =
    "Some files created after the original installation are still in the application folder.";

// The product Tool installed into D:\Tool with its Start-menu shortcut in C:\Menu\Tool.
const std::vector<std::string> kToolLog = {
    "D:\\Tool\\a.txt",         "D:\\Tool\\doc\\b.txt", "D:\\Tool\\doc\\img\\c.png", "D:\\Tool\\lib\\x\\d.dll",
    "D:\\Tool\\uninstall.exe", "D:\\Tool\\Tool.ilg",   "C:\\Menu\\Tool\\Tool.lnk",
};
// The same product whose first logged file lies one folder deeper.
const std::vector<std::string> kDeepFirstLineLog = {
    "D:\\Tool\\bin\\a.exe", "D:\\Tool\\doc\\img\\c.png", "D:\\Tool\\uninstall.exe", "D:\\Tool\\Tool.ilg"};

// The headless window, looking at the world each time the uninstall gauge
// moves: the walk pumps messages only now and then, so this is where a test
// sees it line by line.
class SteppedView : public HeadlessView {
 public:
  using HeadlessView::HeadlessView;
  std::function<void(int progress)> onUninstallStep;
  std::function<void()> onBox;  // the moment a box shows, before its answer

  void SetGaugeProgress(ControlId id, int progress) override {
    HeadlessView::SetGaugeProgress(id, progress);
    if (id == ControlId::mtrUninstall && onUninstallStep) onUninstallStep(progress);
  }
  DialogButton ShowDialog(const MessageDialog& dialog) override {
    if (onBox) onBox();
    return HeadlessView::ShowDialog(dialog);
  }
};

std::vector<uint8_t> Installer(const std::string& appName) {
  ControlLines lines = {{"ExeShortCut", "Tool"}, {"infoAbout", "1"}, {"infoInstall", "1"}};
  if (!appName.empty()) lines.insert(lines.begin(), {"AppName", appName});
  return test::Assemble(test::FakeStub(), ControlBlockText(lines) + "ab");
}

// An installed product and its uninstaller, started beside its log.
struct Uninstaller {
  test::TempFolder temp;
  SandboxServices services{temp.path()};
  SteppedView view{services};
  TfrmInstall form{services, view};

  Uninstaller() { services.AddDrive('D'); }

  void Lay(const std::vector<std::string>& files) {
    for (const std::string& file : files) test::WriteFile(services.HostPath(file), std::string("x"));
  }
  // The program started as `executable` beside the log; the page it opens on.
  ControlId Open(const std::string& appName, const std::vector<std::string>& log, const std::string& executable) {
    InstallLog lines;
    for (const std::string& line : log) lines.Append(line);
    test::WriteFile(services.HostPath(services.FolderPart(executable) + appName + ".ilg"), lines.ToText());
    test::WriteFile(services.HostPath(executable), Installer(appName));
    services.SetExecutable(executable);
    view.Create(form);
    return view.ActivePage();
  }
  void Start(const std::string& appName, const std::vector<std::string>& log,
             const std::string& executable = "D:\\Tool\\uninstall.exe") {
    ASSERT_EQ(Open(appName, log, executable), ControlId::tabUninstall);
  }
  // Tool as installed: every logged file present, the uninstaller running from D:\Tool.
  void StartTool(const std::vector<std::string>& log) {
    services.SetString(RegistryRoot::Machine, kShellFolders, "Common Programs", "C:\\Menu");
    Lay(log);
    Start("Tool", log, "D:\\Tool\\uninstall.exe");
  }
  bool Exists(const std::string& path) { return services.FileExists(path) || services.FolderExists(path); }
  // Every file and folder below folder, sorted.
  std::vector<std::string> Tree(const std::string& folder) {
    std::vector<std::string> entries;
    services.ListFolderFiles(folder, entries);
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (services.FolderExists(entries[i])) services.ListFolderFiles(entries[i], entries);
    std::sort(entries.begin(), entries.end());
    return entries;
  }
};

// Catches: a walk from the first line to the last, a pruning that removes a
// folder too early or one it should keep, a gauge that does not follow the
// lines, or OK enabled and "Uninstall Complete." shown before the run has
// finished with the registry and the leftover check.
TEST(UninstallRunTest, InstallationIsRemovedLineByLineFromTheLast) {
  Uninstaller run;
  run.StartTool(kToolLog);
  run.services.SetString(RegistryRoot::Machine, std::string(kUninstallKeys) + "\\Tool", "DisplayName", "Tool");
  run.services.SetString(RegistryRoot::Machine, std::string(kUninstallKeys) + "\\Other", "DisplayName", "Other");

  std::vector<std::string> watched = kToolLog;
  for (const char* folder : {"C:\\Menu\\Tool", "C:\\Menu", "D:\\Tool", "D:\\Tool\\doc", "D:\\Tool\\doc\\img",
                             "D:\\Tool\\lib", "D:\\Tool\\lib\\x"})
    watched.emplace_back(folder);
  auto present = [&] {
    std::set<std::string> now;
    for (const std::string& path : watched)
      if (run.Exists(path)) now.insert(path);
    return now;
  };
  std::set<std::string> before = present();
  ASSERT_EQ(before.size(), watched.size());
  std::vector<std::set<std::string>> goneByLine;
  std::vector<int> progressSeen;
  run.view.onUninstallStep = [&](int progress) {
    progressSeen.push_back(progress);
    EXPECT_EQ(run.view.ActivePage(), ControlId::tabUninstalled);
    EXPECT_EQ(run.view.Text(ControlId::labUninstall2), "Uninstalling...");
    EXPECT_FALSE(run.view.State(ControlId::btnUninstallExit).enabled);
    if (progress == 0) return;
    EXPECT_EQ(run.view.State(ControlId::mtrUninstall).gaugeMax, 7);
    const std::set<std::string> now = present();
    std::set<std::string> gone;
    std::set_difference(before.begin(), before.end(), now.begin(), now.end(), std::inserter(gone, gone.end()));
    goneByLine.push_back(gone);
    before = now;
  };
  int walkPumps = 0, listingPumps = 0;
  run.services.SetPumpHook([&] {
    EXPECT_FALSE(run.view.State(ControlId::btnUninstallExit).enabled);
    const bool walking = run.view.Text(ControlId::labUninstall2) == "Uninstalling...";
    ++(walking ? walkPumps : listingPumps);
    EXPECT_TRUE(run.view.running) << "the session may not end under the run";
    EXPECT_EQ(run.view.runReason, "Uninstalling Tool");
    EXPECT_EQ(run.services.KeyExists(RegistryRoot::Machine, std::string(kUninstallKeys) + "\\Tool"), walking);
  });

  run.view.Click(ControlId::btnUninstall);

  const std::vector<std::set<std::string>> expected = {
      {"C:\\Menu\\Tool\\Tool.lnk", "C:\\Menu\\Tool"},
      {"D:\\Tool\\Tool.ilg"},
      {},  // the running uninstaller stays, and so does its folder
      {"D:\\Tool\\lib\\x\\d.dll", "D:\\Tool\\lib\\x", "D:\\Tool\\lib"},
      {"D:\\Tool\\doc\\img\\c.png", "D:\\Tool\\doc\\img"},
      {"D:\\Tool\\doc\\b.txt", "D:\\Tool\\doc"},
      {"D:\\Tool\\a.txt"},
  };
  EXPECT_EQ(goneByLine, expected);
  EXPECT_EQ(progressSeen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(run.view.State(ControlId::mtrUninstall).gaugeProgress, 7);
  EXPECT_EQ(run.form.uninstallerPath, "D:\\Tool\\uninstall.exe");
  EXPECT_TRUE(run.services.FolderExists("C:\\Menu")) << "not longer than the base length, never tried";
  EXPECT_FALSE(run.services.KeyExists(RegistryRoot::Machine, std::string(kUninstallKeys) + "\\Tool"));
  EXPECT_TRUE(run.services.KeyExists(RegistryRoot::Machine, std::string(kUninstallKeys) + "\\Other"));
  EXPECT_GT(walkPumps, 0) << "the window answers during the walk";
  EXPECT_FALSE(run.view.running);
  EXPECT_GT(listingPumps, 0);
  EXPECT_EQ(run.view.Text(ControlId::labUninstall2), "Uninstall Complete.");
  EXPECT_TRUE(run.view.State(ControlId::btnUninstallExit).enabled);
  EXPECT_TRUE(run.view.generalErrors.empty());
  EXPECT_FALSE(run.view.quitRequested);
}

// What is left in the installation folder after the run, and whether the
// leftover message shows.
struct LeftoverCase {
  const char* name;
  const std::vector<std::string>* log;
  std::vector<std::string> userFiles;
  std::vector<std::string> remaining;  // everything below D:\Tool
  const char* traces;
};

const LeftoverCase kLeftoverCases[] = {
    {"nothing_left", &kToolLog, {}, {"D:\\Tool\\uninstall.exe"}, ""},
    {"user_file",
     &kToolLog,
     {"D:\\Tool\\notes.txt"},
     {"D:\\Tool\\notes.txt", "D:\\Tool\\uninstall.exe"},
     kLeftovers},
    // Pruning reaches down to the uninstaller's folder, whatever folder the
    // first line lies in: the emptied doc goes too.
    {"deep_first_line", &kDeepFirstLineLog, {}, {"D:\\Tool\\uninstall.exe"}, ""},
};

class UninstallLeftoverTest : public testing::TestWithParam<LeftoverCase> {};

// Catches: the uninstaller itself counted as a leftover, a leftover not
// reported, a user's file deleted, or pruning that stops short of the
// installation folder when the first logged file lies deeper.
TEST_P(UninstallLeftoverTest, ReportsWhatTheInstallationDidNotMake) {
  Uninstaller run;
  run.Lay(GetParam().userFiles);
  run.StartTool(*GetParam().log);
  run.view.Click(ControlId::btnUninstall);
  EXPECT_EQ(run.Tree("D:\\Tool"), GetParam().remaining);
  EXPECT_EQ(run.view.Text(ControlId::labTraces), GetParam().traces);
}

INSTANTIATE_TEST_SUITE_P(Cases, UninstallLeftoverTest, testing::ValuesIn(kLeftoverCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The log beside a started program, and whether that makes it the log's
// uninstaller.
struct ModeCase {
  const char* name;
  const char* executable;
  std::vector<std::string> log;
  const char* uninstallerPath;  // empty: the program stays an installer
};

const ModeCase kModeCases[] = {
    {"own_log", "D:\\Tool\\uninstall.exe", {"D:\\Tool\\a.txt", "D:\\Tool\\uninstall.exe", "D:\\Tool\\Tool.ilg"},
     "D:\\Tool\\uninstall.exe"},
    {"other_capitals", "D:\\TOOL\\uninstall.exe", {"D:\\Tool\\a.txt", "D:\\tool\\Uninstall.EXE"},
     "D:\\tool\\Uninstall.EXE"},
    // A log dropped beside a downloaded installer, or a copy of another
    // installation's log, names some other program as its uninstaller.
    {"planted_beside_an_installer", "C:\\Downloads\\setup.exe",
     {"C:\\victim\\important.txt", "C:\\Downloads\\uninstall.exe", "C:\\Downloads\\Tool.ilg"}, ""},
    {"copied_from_another_folder", "E:\\Copy\\uninstall.exe", {"D:\\Tool\\a.txt", "D:\\Tool\\uninstall.exe"}, ""},
    {"last_line_decides", "D:\\Tool\\uninstall.exe",
     {"D:\\Tool\\uninstall.exe", "D:\\Other\\uninstall.exe", "D:\\Tool\\Tool.ilg"}, ""},
    {"name_within_a_longer_name", "D:\\Tool\\uninstall.exe", {"D:\\Tool\\uninstall.exe.bak"}, ""},
    {"folder_named_like_it", "D:\\uninstall.exe files\\uninstall.exe",
     {"D:\\uninstall.exe files\\uninstall.exe", "D:\\uninstall.exe files\\Tool.ilg"},
     "D:\\uninstall.exe files\\uninstall.exe"},
    {"no_uninstaller_line", "D:\\Tool\\uninstall.exe", {"D:\\Tool\\a.txt"}, ""},
    {"empty_log", "D:\\Tool\\uninstall.exe", {}, ""},
};

class UninstallModeTest : public testing::TestWithParam<ModeCase> {};

// Catches: a planted or copied log turning an installer, or an uninstaller
// of another folder, into a tool that deletes what the log lists; the first
// uninstaller line taken instead of the last; a match on a part of a name or
// one that heeds letter case; and a log of no use left loaded.
TEST_P(UninstallModeTest, OnlyTheLogsOwnUninstallerUninstalls) {
  Uninstaller run;
  run.services.AddDrive('E');
  run.Lay(GetParam().log);
  const ControlId page = run.Open("Tool", GetParam().log, GetParam().executable);
  const bool uninstalls = *GetParam().uninstallerPath != '\0';
  EXPECT_EQ(page, uninstalls ? ControlId::tabUninstall : ControlId::tabIntro);
  EXPECT_EQ(run.form.uninstallerPath, GetParam().uninstallerPath);
  EXPECT_EQ(run.form.installLog.Count(), uninstalls ? GetParam().log.size() : 0u);
  for (const std::string& line : GetParam().log) EXPECT_TRUE(run.services.FileExists(line)) << line;
}

INSTANTIATE_TEST_SUITE_P(Cases, UninstallModeTest, testing::ValuesIn(kModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What the walk may delete: one table of lines for an uninstaller in
// D:\Tool whose product has the shortcuts C:\Desk\Tool.lnk and
// C:\Menu\Tool\Tool.lnk.
TEST(RemovalScopeTest, OnlyPathsBelowTheFolderAndTheProductsOwnShortcuts) {
  const RemovalScope scope("D:\\Tool\\", {"C:\\Desk\\Tool.lnk", "C:\\Menu\\Tool\\Tool.lnk"});
  const std::pair<std::string, bool> cases[] = {
      {"D:\\Tool\\a.txt", true},
      {"d:\\TOOL\\doc\\b.txt", true},  // the file system ignores letter case
      {"D:\\Tool\\uninstall.exe", true},
      {"D:\\Tool\\.hidden\\x", true},  // a name that starts with a dot is a name
      {"C:\\menu\\tool\\TOOL.LNK", true},
      {"C:\\Desk\\Tool.lnk", true},
      {"C:\\victim\\important.txt", false},
      {"D:\\Tool", false},                      // the folder itself
      {"D:\\Tool\\", false},
      {"D:\\Tools\\a.txt", false},            // a sibling whose name starts alike
      {"D:\\Tool\\..\\Windows\\x.dll", false},  // climbing out
      {"D:\\Tool\\doc\\..\\a.txt", false},      // a step up that stays inside is refused all the same
      {"D:\\Tool\\.\\a.txt", false},
      {"D:\\Tool\\.. \\x", false},              // read as ".." once the blank is dropped
      {"D:\\Tool\\a.txt:stream", false},
      {"D:\\Tool\\C:\\x", false},
      {"D:\\Tool\\doc/../../x", false},
      {"\\\\?\\D:\\Tool\\a.txt", false},
      {"\\\\server\\share\\a.txt", false},
      {"a.txt", false},
      {"C:\\Desk\\Other.lnk", false},
      {"C:\\Menu\\Tool\\Tool.lnk.bak", false},
      {"", false},
      {"D:\\Tool\\" + std::string(kLongestPath, 'a'), false},
  };
  for (const auto& [line, covered] : cases) EXPECT_EQ(scope.Covers(line), covered) << line.substr(0, 60);
}

// Catches: a scope built on an uninstaller folder that is no plain drive
// path (a share, a device path, a relative one) letting lines through.
TEST(RemovalScopeTest, FolderThatIsNoPlainDrivePathCoversOnlyTheShortcuts) {
  for (const char* folder : {"\\\\server\\share\\", "\\\\?\\D:\\Tool\\", "Tool\\", "C:", "", "D:\\a\\..\\"}) {
    const RemovalScope scope(folder, {"C:\\Desk\\Tool.lnk"});
    EXPECT_FALSE(scope.Covers(std::string(folder) + "a.txt")) << folder;
    EXPECT_TRUE(scope.Covers("C:\\Desk\\Tool.lnk")) << folder;
  }
}

// Catches: a log edited inside a real installation steering the walk to
// files outside it, or its skipped lines keeping the folder from going.
TEST(UninstallRunTest, TamperedLinesStayAndTheInstallationStillGoes) {
  Uninstaller run;
  const std::vector<std::string> outside = {"C:\\victim\\important.txt", "D:\\Other\\x.txt",
                                            "C:\\Menu\\Other.lnk"};
  run.Lay(outside);
  std::vector<std::string> log = kToolLog;
  log.insert(log.begin() + 2, {"C:\\victim\\important.txt", "D:\\Tool\\..\\Other\\x.txt",
                               "D:\\Tool\\doc\\..\\..\\Other\\x.txt", "C:\\Menu\\Other.lnk"});
  run.StartTool(log);
  run.view.Click(ControlId::btnUninstall);

  for (const std::string& kept : outside) EXPECT_TRUE(run.services.FileExists(kept)) << kept;
  EXPECT_EQ(run.Tree("D:\\Tool"), std::vector<std::string>{"D:\\Tool\\uninstall.exe"});
  EXPECT_FALSE(run.Exists("C:\\Menu\\Tool"));
  EXPECT_EQ(run.view.State(ControlId::mtrUninstall).gaugeProgress, static_cast<int>(log.size()));
  EXPECT_EQ(run.view.Text(ControlId::labTraces), "");
}

// Catches: a pruning that, knowing a folder stays, also skips the folders
// named by shorter prefixes that are not above it: an empty D:\Tool\d beside
// D:\Tool\doc must go while doc still holds a file.
TEST(UninstallRunTest, EmptyFoldersNamedByPrefixesGoBesideAFolderThatStays) {
  Uninstaller run;
  const std::vector<std::string> log = {"D:\\Tool\\doc\\b.txt", "D:\\Tool\\doc\\c.txt", "D:\\Tool\\uninstall.exe",
                                        "D:\\Tool\\Tool.ilg"};
  run.Lay(log);
  for (const char* folder : {"D:\\Tool\\do", "D:\\Tool\\d"})
    ASSERT_TRUE(run.services.CreateFolder(folder));
  run.Start("Tool", log);
  std::vector<std::string> afterFirstFile;
  run.view.onUninstallStep = [&](int progress) {
    if (progress == 3) afterFirstFile = run.Tree("D:\\Tool");
  };
  run.view.Click(ControlId::btnUninstall);
  EXPECT_EQ(afterFirstFile, (std::vector<std::string>{"D:\\Tool\\doc", "D:\\Tool\\doc\\b.txt",
                                                      "D:\\Tool\\uninstall.exe"}));
  EXPECT_EQ(run.Tree("D:\\Tool"), std::vector<std::string>{"D:\\Tool\\uninstall.exe"});
}

// Catches: an uninstall that removes what it can while the product still
// runs, leaving a half-removed product without an entry; the program not
// named; Cancel removing anything; Retry not looking again.
TEST(UninstallRunTest, ProgramStillRunningIsAskedAboutFirst) {
  for (const bool retry : {true, false}) {
    SCOPED_TRACE(retry ? "Retry" : "Cancel");
    Uninstaller run;
    const std::vector<std::string> log = {"D:\\Tool\\bin\\tool.exe", "D:\\Tool\\bin\\tool.dll",
                                          "D:\\Tool\\uninstall.exe", "D:\\Tool\\Tool.ilg"};
    run.services.SetString(RegistryRoot::Machine, std::string(kUninstallKeys) + "\\Tool", "DisplayName", "Tool");
    run.Lay(log);
    run.Start("Tool", log);
    run.services.HoldFile("D:\\Tool\\bin\\tool.exe", "Tool");
    run.view.answers = {retry ? DialogButton::Retry : DialogButton::Cancel};
    run.view.onBox = [&] { run.services.Release("D:\\Tool\\bin\\tool.exe"); };
    run.view.Click(ControlId::btnUninstall);

    ASSERT_EQ(run.view.dialogs.size(), 1u);
    EXPECT_EQ(run.view.dialogs[0].dialog.text,
              "D:\\Tool\\bin\\tool.exe is in use by Tool. Close it and click Retry, or click Cancel to stop the "
              "uninstall.");
    EXPECT_EQ(run.Exists("D:\\Tool\\bin\\tool.dll"), !retry);
    EXPECT_EQ(run.services.KeyExists(RegistryRoot::Machine, std::string(kUninstallKeys) + "\\Tool"), !retry);
    EXPECT_EQ(run.view.quitRequested, !retry);
    EXPECT_EQ(run.form.exitCode, retry ? exit_code::Done : exit_code::EndedByUser);
  }
}

// Catches: a walk stopped by an error leaving OK disabled, so that the
// page has no way out.
TEST(UninstallRunTest, OkIsEnabledEvenWhenTheWalkFails) {
  Uninstaller run;
  run.StartTool(kToolLog);
  run.view.onUninstallStep = [](int progress) {
    if (progress == 2) throw std::runtime_error("Disk gone");
  };
  run.view.Click(ControlId::btnUninstall);
  EXPECT_EQ(run.view.generalErrors, std::vector<std::string>{"Disk gone."});
  EXPECT_TRUE(run.view.State(ControlId::btnUninstallExit).enabled);
  EXPECT_EQ(run.form.exitCode, exit_code::RunFailed);
}

// Catches: an empty product name that deletes the whole list of installed
// programs, or a product's entry that stays.
TEST(UninstallRunTest, UninstallEntryGoesOnlyWithAProductName) {
  for (const std::string appName : {"Tool", ""}) {
    SCOPED_TRACE("AppName \"" + appName + "\"");
    Uninstaller run;
    run.services.SetString(RegistryRoot::Machine, std::string(kUninstallKeys) + "\\Tool\\Sub", "V", "1");
    run.services.SetString(RegistryRoot::Machine, std::string(kUninstallKeys) + "\\Other", "V", "1");
    run.Start(appName, {"D:\\Tool\\uninstall.exe", "D:\\Tool\\" + appName + ".ilg"});
    run.view.Click(ControlId::btnUninstall);
    EXPECT_EQ(run.services.KeyExists(RegistryRoot::Machine, std::string(kUninstallKeys) + "\\Tool"),
              appName.empty());
    EXPECT_TRUE(run.services.KeyExists(RegistryRoot::Machine, std::string(kUninstallKeys) + "\\Other"));
    EXPECT_EQ(run.view.State(ControlId::mtrUninstall).gaugeMax, 2);
    EXPECT_EQ(run.view.State(ControlId::mtrUninstall).gaugeProgress, 2);
    EXPECT_EQ(run.view.Text(ControlId::labUninstall2), "Uninstall Complete.");
    EXPECT_EQ(run.view.Text(ControlId::labTraces), "");
    EXPECT_TRUE(run.view.State(ControlId::btnUninstallExit).enabled);
  }
}

// Catches: pruning that empties the shell's folders or the program files
// folder (the registry gives them in other capitals and with a final "\"),
// or that keeps the product's own Start-menu folder.
TEST(UninstallRunTest, ShellFoldersStayWhenEmptiedButTheProductsMenuFolderGoes) {
  Uninstaller run;
  run.services.SetString(RegistryRoot::Machine, kShellFolders, "Common Programs", "C:\\MENU");
  run.services.SetString(RegistryRoot::Machine, kShellFolders, "Common Desktop", "c:\\desk\\");
  run.services.SetString(RegistryRoot::Machine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir",
                         "C:\\Apps");
  // Installed near the root, so pruning reaches down to C:\Men, C:\Des and
  // C:\App; the shortcut lines are what the installation wrote.
  const std::vector<std::string> log = {"C:\\T\\a.txt", "C:\\T\\uninstall.exe", "c:\\desk\\\\Tool.lnk",
                                        "C:\\MENU\\Tool\\Tool.lnk"};
  run.Lay(log);
  run.Start("Tool", log, "C:\\T\\uninstall.exe");
  run.view.Click(ControlId::btnUninstall);

  for (const char* kept : {"C:\\Menu", "C:\\Desk"}) EXPECT_TRUE(run.Exists(kept)) << kept;
  for (const char* gone : {"C:\\Menu\\Tool", "C:\\Desk\\Tool.lnk", "C:\\T\\a.txt"})
    EXPECT_FALSE(run.Exists(gone)) << gone;
  EXPECT_EQ(run.Tree("C:\\Menu"), std::vector<std::string>{});
  EXPECT_EQ(run.Tree("C:\\Desk"), std::vector<std::string>{});
}

// Catches: relative lines deleted, or pruned for, in whatever the current
// folder is.
TEST(UninstallRunTest, RelativeNamesAreNeverTouched) {
  Uninstaller run;
  const std::vector<std::string> log = {"readme.txt", "C\\x.txt", "C:\\Data\\Tool\\b.txt",
                                        "C:\\Data\\Tool\\uninstall.exe", "C:\\Data\\Tool\\Tool.ilg"};
  run.Lay({"C:\\Data\\Tool\\b.txt", "C:\\Work\\readme.txt", "C:\\Work\\C\\x.txt"});
  run.Start("Tool", log, "C:\\Data\\Tool\\uninstall.exe");
  ASSERT_TRUE(run.services.SetCurrentFolder("C:\\Work"));
  run.view.Click(ControlId::btnUninstall);

  EXPECT_TRUE(run.Exists("C:\\Work\\readme.txt"));
  EXPECT_TRUE(run.Exists("C:\\Work\\C\\x.txt"));
  EXPECT_EQ(run.Tree("C:\\Data\\Tool"), std::vector<std::string>{"C:\\Data\\Tool\\uninstall.exe"});
}

// The folder part and the lower bound of each line's pruning, with the tries in order.
struct CandidateCase {
  const char* folderPart;
  std::size_t baseLength;
  std::vector<std::string> tried;
};

const CandidateCase kCandidateCases[] = {
    {"C:\\Menu\\Tool\\", 8, {"C:\\Menu\\Tool\\", "C:\\Menu\\Tool", "C:\\Menu\\Too", "C:\\Menu\\To", "C:\\Menu\\T"}},
    {"D:\\Tool\\", 8, {"D:\\Tool\\"}},
    {"D:\\Tool\\lib\\x\\",
     8,
     {"D:\\Tool\\lib\\x\\", "D:\\Tool\\lib\\x", "D:\\Tool\\lib\\", "D:\\Tool\\lib", "D:\\Tool\\li", "D:\\Tool\\l"}},
    // Eight tries, the last on D:\Tool\d: an empty D:\Tool\d goes too.
    {"D:\\Tool\\doc\\img\\",
     8,
     {"D:\\Tool\\doc\\img\\", "D:\\Tool\\doc\\img", "D:\\Tool\\doc\\im", "D:\\Tool\\doc\\i", "D:\\Tool\\doc\\",
      "D:\\Tool\\doc", "D:\\Tool\\do", "D:\\Tool\\d"}},
    {"D:\\Tool\\doc\\img\\",
     12,
     {"D:\\Tool\\doc\\img\\", "D:\\Tool\\doc\\img", "D:\\Tool\\doc\\im", "D:\\Tool\\doc\\i"}},
    {"C:\\", 8, {"C:\\"}},  // shorter than the bound: still tried once
    {"", 0, {""}},
    {"C:\\a\\", 0, {"C:\\a\\", "C:\\a", "C:\\", "C:", "C"}},
};

class PruningCandidatesTest : public testing::TestWithParam<CandidateCase> {};

// Catches: pruning by folder levels instead of characters, an off-by-one at
// the base length, or a first try skipped for a short folder part.
TEST_P(PruningCandidatesTest, EveryPrefixLongerThanTheBase) {
  std::vector<std::string> tried;
  ForEachPruningCandidate(GetParam().folderPart, GetParam().baseLength,
                          [&](std::string_view folder) { tried.emplace_back(folder); });
  EXPECT_EQ(tried, GetParam().tried);
}

INSTANTIATE_TEST_SUITE_P(Cases, PruningCandidatesTest, testing::ValuesIn(kCandidateCases));

// Catches: a shell folder or a folder above it removed, a name compared with
// letter case or a final "\", a folder whose name merely starts like a kept
// one taken for its ancestor, an empty kept entry that blocks everything, or
// a root or relative name let through.
TEST(PruningGuardTest, KeepsShellFoldersTheirAncestorsRootsAndRelativeNames) {
  const PruningGuard guard(
      {"C:\\Users\\Public\\Desktop", "C:\\ProgramData\\Start Menu\\Programs\\", "C:\\Program Files", ""});
  const std::pair<const char*, bool> cases[] = {
      {"C:\\Users\\Public\\Desktop", false},
      {"c:\\users\\public\\desktop\\", false},
      {"C:\\Users\\Public\\Desktop\\\\", false},  // doubled: a desktop folder given with a final "\"
      {"C:\\Users\\Public", false},
      {"C:\\Users\\", false},
      {"C:\\ProgramData\\Start Menu\\Programs", false},
      {"C:\\ProgramData\\Start Menu\\Programs\\Tool", true},
      {"C:\\ProgramData\\Start Menu\\Prog", true},
      {"C:\\Program Files\\", false},
      {"C:\\Program", true},
      {"C:\\Program Files\\Tool\\", true},
      {"C:\\Users\\Public\\Desktop\\Tool", true},
      {"D:\\Tool", true},
      {"\\\\server\\share\\Tool", true},
      {"C:\\", false},
      {"C:", false},
      {"C", false},
      {"", false},
      {"Tool\\", false},
      {"\\Tool", false},
  };
  for (const auto& [folder, may] : cases) EXPECT_EQ(guard.MayRemove(folder), may) << folder;
}

// Catches: Cancel on the Uninstall page removing anything or asking before
// it ends.
TEST(UninstallRunTest, CancelRemovesNothingAndEnds) {
  Uninstaller run;
  run.services.SetString(RegistryRoot::Machine, std::string(kUninstallKeys) + "\\Tool", "DisplayName", "Tool");
  run.StartTool(kToolLog);
  run.view.Click(ControlId::btnCancel);
  EXPECT_TRUE(run.view.quitRequested);
  EXPECT_TRUE(run.view.dialogs.empty());
  for (const std::string& line : kToolLog) EXPECT_TRUE(run.services.FileExists(line)) << line;
  EXPECT_TRUE(run.services.KeyExists(RegistryRoot::Machine, std::string(kUninstallKeys) + "\\Tool"));
  EXPECT_TRUE(run.services.Launches().empty());
}

// The removal batch for one uninstaller line, in the interpreter's bytes.
// {U}, {F} and {B} stand for the quoted uninstaller, its folder and the batch.
constexpr const char* kBatchTemplate =
    "@echo off\r\n"
    "set tries=0\r\n"
    ":retry\r\n"
    "del {U} >nul 2>nul\r\n"
    "if not exist {U} goto removed\r\n"
    "set /a tries+=1\r\n"
    "if %tries% geq 30 goto removed\r\n"
    "ping -n 2 127.0.0.1 >nul\r\n"
    "goto retry\r\n"
    ":removed\r\n"
    "rmdir {F}\r\n"
    "del {B}\r\n";

std::string Filled(std::string text, const std::string& mark, const std::string& by) {
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
    text.replace(at, mark.size(), by);
  return text;
}

struct BatchCase {
  const char* name;
  const char* uninstallerLine;
  bool toConsoleBytes;  // 0xE9 (é in the ANSI page) becomes 0x82 (é in the console's)
  const char* quotedUninstaller;
  const char* quotedFolder;
  // The system's short names of the uninstaller and its folder, for a path
  // with letters the console lacks; none when empty.
  const char* shortUninstaller = "";
  const char* shortFolder = "";
};

const BatchCase kBatchCases[] = {
    {"plain", "D:\\Tool\\uninstall.exe", false, "\"D:\\Tool\\uninstall.exe\"", "\"D:\\Tool\""},
    {"percent_doubled", "D:\\100%\\uninstall.exe", false, "\"D:\\100%%\\uninstall.exe\"", "\"D:\\100%%\""},
    {"console_code_page", "D:\\Caf\xE9\\uninstall.exe", true, "\"D:\\Caf\x82\\uninstall.exe\"", "\"D:\\Caf\x82\""},
    {"short_names", "D:\\Acme\x99 Tool\\uninstall.exe", false, "\"D:\\ACMETO~1\\UNINST~1.EXE\"", "\"D:\\ACMETO~1\"",
     "D:\\ACMETO~1\\UNINST~1.EXE", "D:\\ACMETO~1"},
};

class RemovalBatchTest : public testing::TestWithParam<BatchCase> {};

// Catches: a batch with a wrong line or quoting, a "%" that the interpreter
// would expand, ANSI bytes the console reads as other letters, a letter the
// console lacks written instead of the short name, a batch started other
// than minimized or from inside the folder it must remove, or a program that
// does not end after starting it.
TEST_P(RemovalBatchTest, WrittenToTheTemporaryFolderStartedAndTheProgramEnds) {
  Uninstaller run;
  if (GetParam().toConsoleBytes) {
    run.services.SetInterpreterText([](std::string_view text) {
      std::string converted(text);
      std::replace(converted.begin(), converted.end(), '\xE9', '\x82');
      return converted;
    });
  }
  if (*GetParam().shortUninstaller) {
    const std::string line = GetParam().uninstallerLine;
    run.services.SetShortName(line, GetParam().shortUninstaller);
    run.services.SetShortName(line.substr(0, line.rfind('\\')), GetParam().shortFolder);
  }
  run.Start("Tool", {GetParam().uninstallerLine}, GetParam().uninstallerLine);
  run.view.Click(ControlId::btnUninstall);
  run.view.Click(ControlId::btnUninstallExit);

  const std::string batch = "C:\\Temp\\varnel-remove-1.bat";
  std::string expected = Filled(kBatchTemplate, "{U}", GetParam().quotedUninstaller);
  expected = Filled(expected, "{F}", GetParam().quotedFolder);
  expected = Filled(expected, "{B}", "\"" + batch + "\"");
  EXPECT_EQ(run.services.ReadWholeFile(batch), expected);
  ASSERT_EQ(run.services.Launches().size(), 1u);
  const SandboxServices::LaunchRecord& launch = run.services.Launches()[0];
  EXPECT_EQ(launch.file, "C:\\Windows\\system32\\cmd.exe");
  EXPECT_EQ(launch.parameters, "/d /s /c \"\"" + batch + "\"\"");
  EXPECT_EQ(launch.showCommand, 2);
  EXPECT_EQ(launch.currentFolder, "C:\\Temp");
  EXPECT_TRUE(run.view.quitRequested);
  EXPECT_TRUE(run.view.generalErrors.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RemovalBatchTest, testing::ValuesIn(kBatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Catches: a batch written over a file someone else put in the temporary
// folder first (an elevated uninstaller would then run that file's commands).
TEST(RemovalBatchNameTest, NamesAlreadyTakenAreSkipped) {
  Uninstaller run;
  run.Lay({"C:\\Temp\\varnel-remove-1.bat"});
  ASSERT_TRUE(run.services.CreateFolder("C:\\Temp\\varnel-remove-2.bat"));
  run.Start("Tool", {"D:\\Tool\\uninstall.exe"});
  run.view.Click(ControlId::btnUninstall);
  run.view.Click(ControlId::btnUninstallExit);

  EXPECT_EQ(run.services.ReadWholeFile("C:\\Temp\\varnel-remove-1.bat"), "x");
  EXPECT_TRUE(run.services.FileExists("C:\\Temp\\varnel-remove-3.bat"));
  ASSERT_EQ(run.services.Launches().size(), 1u);
  EXPECT_EQ(run.services.Launches()[0].parameters, "/d /s /c \"\"C:\\Temp\\varnel-remove-3.bat\"\"");
}

// Catches: a batch that cannot be written passed over in silence, started
// anyway, or ending the program so that the uninstaller and its folder stay
// behind with no word; and a second OK that does not try again.
TEST(RemovalBatchNameTest, UnwritableTemporaryFolderIsReportedAndOkTriesAgain) {
  Uninstaller run;
  // A file where the temporary folder should be, and the interpreter to start.
  run.Lay({"C:\\Blocked", "C:\\Windows\\system32\\cmd.exe"});
  run.services.SetTemporaryFolder("C:\\Blocked\\");
  run.Start("Tool", {"D:\\Tool\\uninstall.exe"});
  run.view.Click(ControlId::btnUninstall);
  run.view.Click(ControlId::btnUninstallExit);

  EXPECT_EQ(run.view.generalErrors,
            std::vector<std::string>{
                "Cannot create file \"C:\\Blocked\\varnel-remove-1.bat\". The system cannot find the path specified."});
  EXPECT_TRUE(run.services.Launches().empty());
  EXPECT_FALSE(run.view.quitRequested);
  EXPECT_TRUE(run.view.State(ControlId::btnUninstallExit).enabled);

  ASSERT_TRUE(run.services.RemoveFile("C:\\Blocked"));
  run.view.Click(ControlId::btnUninstallExit);
  EXPECT_TRUE(run.view.quitRequested);
  ASSERT_EQ(run.services.Launches().size(), 1u);
  EXPECT_EQ(run.services.Launches()[0].parameters, "/d /s /c \"\"C:\\Blocked\\varnel-remove-1.bat\"\"");
  EXPECT_TRUE(run.services.Launches()[0].started);
}

// Catches: a path with a double quote or a line break written into the
// batch or onto the interpreter's command line, where the rest of it would
// run as commands.
TEST(RemovalBatchNameTest, PathsABatchCannotCarryGetNoBatch) {
  const std::pair<const char*, const char*> cases[] = {
      {"D:\\x\" & echo pwned & \"\\uninstall.exe", "C:\\Temp\\"},
      {"D:\\Tool\\uninstall.exe", "C:\\Te\rmp\\"},
  };
  for (const auto& [uninstaller, temporary] : cases) {
    Uninstaller run;
    run.services.SetTemporaryFolder(temporary);
    run.Start("Tool", {uninstaller}, uninstaller);
    run.view.Click(ControlId::btnUninstall);
    run.view.Click(ControlId::btnUninstallExit);
    EXPECT_TRUE(run.services.Launches().empty()) << uninstaller;
    EXPECT_TRUE(run.Tree(temporary).empty()) << temporary;
    EXPECT_TRUE(run.view.quitRequested);
  }
}

// Catches: a batch cut off by a full disk left behind in the temporary
// folder, where nothing would ever remove it.
TEST(RemovalBatchNameTest, BatchCutOffByAFullDiskIsRemoved) {
  Uninstaller run;
  run.Start("Tool", {"D:\\Tool\\uninstall.exe"});
  run.view.Click(ControlId::btnUninstall);
  run.services.SetFreeSpace(10);
  run.view.Click(ControlId::btnUninstallExit);

  EXPECT_EQ(run.view.generalErrors, std::vector<std::string>{"Stream write error."});
  EXPECT_FALSE(run.services.FileExists("C:\\Temp\\varnel-remove-1.bat"));
  EXPECT_TRUE(run.services.Launches().empty());
  EXPECT_FALSE(run.view.quitRequested);
}

}  // namespace
}  // namespace varnel
