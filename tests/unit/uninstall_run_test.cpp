// The uninstall run on the sandbox services and the headless window: the walk
// over the install log, the pruning of emptied folders and what it must never
// touch, the uninstall entry, the leftover report, and the removal batch that
// OK leaves behind for the uninstaller's own file and folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>

#include "PackageWriter.h"
#include "install_test_wizard.h"
#include "uninstall/FolderPruning.h"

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
// moves: the walk pumps no messages, so this is where a test sees it line by
// line.
class SteppedView : public HeadlessView {
 public:
  using HeadlessView::HeadlessView;
  std::function<void(int progress)> onUninstallStep;

  void SetGaugeProgress(ControlId id, int progress) override {
    HeadlessView::SetGaugeProgress(id, progress);
    if (id == ControlId::mtrUninstall && onUninstallStep) onUninstallStep(progress);
  }
};

std::vector<uint8_t> Installer(const std::string& appName) {
  ControlLines lines = {{"infoAbout", "1"}, {"infoInstall", "1"}};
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
  void Start(const std::string& appName, const std::vector<std::string>& log,
             const std::string& executable = test::kInstallerPath) {
    InstallLog lines;
    for (const std::string& line : log) lines.Append(line);
    test::WriteFile(services.HostPath(services.FolderPart(executable) + appName + ".ilg"), lines.ToText());
    test::WriteFile(services.HostPath(executable), Installer(appName));
    services.SetExecutable(executable);
    view.Create(form);
    ASSERT_EQ(view.ActivePage(), ControlId::tabUninstall);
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
  int listingPumps = 0;
  run.services.SetPumpHook([&] {
    ++listingPumps;
    EXPECT_FALSE(run.view.State(ControlId::btnUninstallExit).enabled);
    EXPECT_EQ(run.view.Text(ControlId::labUninstall2), "Uninstall Complete.");
    EXPECT_FALSE(run.services.KeyExists(RegistryRoot::Machine, std::string(kUninstallKeys) + "\\Tool"));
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
    // D:\Tool\doc\ is no longer than the base length D:\Tool\bin\: the
    // emptied doc is never tried and counts as a leftover.
    {"deep_first_line", &kDeepFirstLineLog, {}, {"D:\\Tool\\doc", "D:\\Tool\\uninstall.exe"}, kLeftovers},
};

class UninstallLeftoverTest : public testing::TestWithParam<LeftoverCase> {};

// Catches: the uninstaller itself counted as a leftover, a leftover not
// reported, a user's file deleted, or pruning reaching below the first
// logged line's folder.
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

// Which log line the removal batch will delete, and whether OK then writes one.
struct UninstallerLineCase {
  const char* name;
  std::vector<std::string> log;
  const char* uninstallerPath;
};

const UninstallerLineCase kUninstallerLineCases[] = {
    {"other_capitals_do_not_count", {"D:\\Tool\\a.txt", "D:\\Tool\\Uninstall.EXE"}, ""},
    {"exact_name_beside_other_capitals",
     {"D:\\Tool\\uninstall.exe", "D:\\Tool\\Uninstall.EXE", "D:\\Tool\\Tool.ilg"},
     "D:\\Tool\\uninstall.exe"},
    {"last_of_two_lines", {"D:\\Old\\uninstall.exe", "D:\\New\\uninstall.exe", "D:\\New\\Tool.ilg"},
     "D:\\New\\uninstall.exe"},
    {"folder_named_like_it",
     {"D:\\uninstall.exe files\\uninstall.exe", "D:\\uninstall.exe files\\Tool.ilg"},
     "D:\\uninstall.exe files\\Tool.ilg"},
    {"empty_log", {}, ""},
};

class UninstallerLineTest : public testing::TestWithParam<UninstallerLineCase> {};

// Catches: the first matching line taken instead of the last, a match that
// ignores letter case, or OK writing and starting a batch with nothing for it
// to remove (or not ending the program then).
TEST_P(UninstallerLineTest, LastLineNamingTheUninstallerIsTaken) {
  Uninstaller run;
  run.Start("Tool", GetParam().log);
  run.view.Click(ControlId::btnUninstall);
  EXPECT_EQ(run.form.uninstallerPath, GetParam().uninstallerPath);
  run.view.Click(ControlId::btnUninstallExit);
  EXPECT_TRUE(run.view.quitRequested);
  const bool batch = !std::string(GetParam().uninstallerPath).empty();
  EXPECT_EQ(run.services.Launches().size(), batch ? 1u : 0u);
  EXPECT_EQ(run.services.FileExists("C:\\Temp\\varnel-remove-1.bat"), batch);
}

INSTANTIATE_TEST_SUITE_P(Cases, UninstallerLineTest, testing::ValuesIn(kUninstallerLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Catches: an empty log that stops the run before the registry step, or an
// empty product name that deletes the whole list of installed programs.
TEST(UninstallRunTest, UninstallEntryGoesOnlyWithAProductName) {
  for (const std::string appName : {"Tool", ""}) {
    SCOPED_TRACE("AppName \"" + appName + "\"");
    Uninstaller run;
    run.services.SetString(RegistryRoot::Machine, std::string(kUninstallKeys) + "\\Tool\\Sub", "V", "1");
    run.services.SetString(RegistryRoot::Machine, std::string(kUninstallKeys) + "\\Other", "V", "1");
    run.Start(appName, {});
    run.view.Click(ControlId::btnUninstall);
    EXPECT_EQ(run.services.KeyExists(RegistryRoot::Machine, std::string(kUninstallKeys) + "\\Tool"),
              appName.empty());
    EXPECT_TRUE(run.services.KeyExists(RegistryRoot::Machine, std::string(kUninstallKeys) + "\\Other"));
    EXPECT_EQ(run.view.State(ControlId::mtrUninstall).gaugeMax, 0);
    EXPECT_EQ(run.view.State(ControlId::mtrUninstall).gaugeProgress, 0);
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
  // The first line lies near the root, so pruning reaches down to C:\Men, C:\Des and C:\App.
  const std::vector<std::string> log = {"C:\\T\\a.txt", "C:\\Apps\\Tool\\b.txt", "C:\\Desk\\Tool.lnk",
                                        "C:\\Menu\\Tool\\Tool.lnk"};
  run.Lay(log);
  run.Start("Tool", log);
  run.view.Click(ControlId::btnUninstall);

  for (const char* kept : {"C:\\Menu", "C:\\Desk", "C:\\Apps"}) EXPECT_TRUE(run.Exists(kept)) << kept;
  for (const char* gone : {"C:\\Menu\\Tool", "C:\\Apps\\Tool", "C:\\T"}) EXPECT_FALSE(run.Exists(gone)) << gone;
  EXPECT_EQ(run.Tree("C:\\Menu"), std::vector<std::string>{});
  EXPECT_EQ(run.Tree("C:\\Desk"), std::vector<std::string>{});
}

// Catches: a first line without a folder (base length 0) letting pruning try
// "C:" and "C", which name the current folder and a folder inside it.
TEST(UninstallRunTest, RelativeNamesAreNeverPruned) {
  Uninstaller run;
  const std::vector<std::string> log = {"readme.txt", "C:\\Data\\Tool\\b.txt"};
  run.Lay({"C:\\Data\\Tool\\b.txt"});
  run.Start("Tool", log);
  ASSERT_TRUE(run.services.CreateFolder("C:\\Work"));
  ASSERT_TRUE(run.services.CreateFolder("C:\\Work\\C"));
  ASSERT_TRUE(run.services.SetCurrentFolder("C:\\Work"));
  run.view.Click(ControlId::btnUninstall);

  EXPECT_TRUE(run.Exists("C:\\Work\\C"));
  EXPECT_FALSE(run.Exists("C:\\Data")) << "the emptied folders of a logged file still go";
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
  EXPECT_EQ(PruningCandidates(GetParam().folderPart, GetParam().baseLength), GetParam().tried);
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
    {"drive_without_folder", "C:uninstall.exe", false, "\"C:uninstall.exe\"", "\"C:\""},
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
  run.Start("Tool", {GetParam().uninstallerLine});
  run.view.Click(ControlId::btnUninstall);
  run.view.Click(ControlId::btnUninstallExit);

  const std::string batch = "C:\\Temp\\varnel-remove-1.bat";
  std::string expected = Filled(kBatchTemplate, "{U}", GetParam().quotedUninstaller);
  expected = Filled(expected, "{F}", GetParam().quotedFolder);
  expected = Filled(expected, "{B}", "\"" + batch + "\"");
  EXPECT_EQ(run.services.ReadWholeFile(batch), expected);
  ASSERT_EQ(run.services.Launches().size(), 1u);
  const SandboxServices::LaunchRecord& launch = run.services.Launches()[0];
  EXPECT_EQ(launch.file, batch);
  EXPECT_EQ(launch.parameters, "");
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
  EXPECT_EQ(run.services.Launches()[0].file, "C:\\Temp\\varnel-remove-3.bat");
}

// Catches: a batch that cannot be written passed over in silence, started
// anyway, or ending the program so that the uninstaller and its folder stay
// behind with no word; and a second OK that does not try again.
TEST(RemovalBatchNameTest, UnwritableTemporaryFolderIsReportedAndOkTriesAgain) {
  Uninstaller run;
  run.Lay({"C:\\Blocked"});  // a file where the temporary folder should be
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
  EXPECT_EQ(run.services.Launches()[0].file, "C:\\Blocked\\varnel-remove-1.bat");
  EXPECT_TRUE(run.services.Launches()[0].started);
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
