// The uninstall run: Uninstall removes the paths of the install log that this
// installation made, last first, prunes the folders that this empties,
// deletes the uninstall entry and says whether anything the installation did
// not make is left; OK then hands the uninstaller's own file and folder to a
// batch that outlives the program.
//
// Removals that fail are not reported: the running uninstaller cannot delete
// itself, and a path already gone is no error.

#include <string>
#include <vector>

#include "install/ExitCodes.h"
#include "install/ProductShortcuts.h"
#include "install/RunPace.h"
#include "install/TfrmInstall.h"
#include "install/UninstallEntry.h"
#include "package/Layout.h"
#include "system/Errors.h"
#include "uninstall/FolderPruning.h"
#include "uninstall/RemovalBatch.h"
#include "uninstall/RemovalScope.h"

namespace varnel {

namespace {

constexpr std::string_view kLeftovers =
    "Some files created after the original installation are still in the application folder.";
constexpr std::string_view kBatchStem = "varnel-remove-";
constexpr int kBatchNames = 1000;

}  // namespace

// OK is enabled again however the run ends: a run stopped by an error still
// leaves the page a way out.
void TfrmInstall::btnUninstallClick() {
  if (!ProgramFilesAreFree()) {
    exitCode = exit_code::EndedByUser;  // nothing removed, the entry still there
    view_.RequestQuit();
    return;
  }
  view_.ShowPage(ControlId::tabUninstalled);
  view_.SetText(ControlId::labUninstall2, "Uninstalling...");
  view_.SetEnabled(ControlId::btnUninstallExit, false);
  view_.SetGaugeProgress(ControlId::mtrUninstall, 0);
  view_.SetGaugeMax(ControlId::mtrUninstall, static_cast<int>(installLog.Count()));
  changing_ = true;
  // The walk pumps messages: meanwhile the session may not end under it.
  const RunInProgress run(view_, "Uninstalling " + appName);
  try {
    RemoveLoggedPaths();
    if (!appName.empty()) services_.DeleteMachineKey(UninstallEntry(appName, placement));
    view_.SetText(ControlId::labUninstall2, "Uninstall Complete.");
    ReportLeftovers();
  } catch (...) {
    view_.SetEnabled(ControlId::btnUninstallExit, true);
    throw;
  }
  view_.SetEnabled(ControlId::btnUninstallExit, true);
}

// The walk, from the log's last line to its first. Only lines in the removal
// scope are deleted and pruned for; the others still move the gauge. Pruning
// reaches down to the uninstaller's folder, which stands for the
// installation folder (its own file is still in use and stays for the
// removal batch).
void TfrmInstall::RemoveLoggedPaths() {
  const std::string folder = services_.FolderPart(uninstallerPath);
  std::string installFolder = folder;
  if (services_.EndsWithBackslash(installFolder)) installFolder.pop_back();
  const RemovalScope scope(folder, ShortcutLinks(controlList, {appName, desktopFolder, programsFolder, installFolder}));
  FolderPruner pruner(services_, PruningGuard({desktopFolder, programsFolder, programFilesDir}));
  RunPace pumping(services_, kPumpIntervalMs);
  int handled = 0;
  for (std::size_t index = installLog.Count(); index-- > 0;) {
    const std::string& line = installLog.Line(index);
    if (scope.Covers(line)) {
      view_.NoteStep("Removing " + line);
      services_.RemoveFile(line);
      pruner.Prune(services_.FolderPart(line), folder.size());
    } else {
      view_.NoteStep("Passed over, not this installation's: " + line);
    }
    view_.SetGaugeProgress(ControlId::mtrUninstall, ++handled);
    if (pumping.Due()) services_.PumpMessages();
  }
}

// The uninstaller itself is the one entry expected in its folder.
void TfrmInstall::ReportLeftovers() {
  if (uninstallerPath.empty()) return;
  std::vector<std::string> entries;
  services_.ListFolderFiles(services_.FolderPart(uninstallerPath), entries);
  if (entries.size() > 1) view_.SetText(ControlId::labTraces, std::string(kLeftovers));
}

// The batch names the running program's own path, never a line of the log,
// and is started through the command interpreter by its full path. A batch
// that cannot be written is reported and nothing ends: another click tries
// again. Paths a batch cannot carry safely get no batch at all.
void TfrmInstall::btnUninstallExitClick() {
  std::string folder = services_.FolderPart(selfPath);
  if (services_.EndsWithBackslash(folder)) folder.pop_back();
  const std::string temporaryFolder = services_.TemporaryFolder();
  if (!uninstallerPath.empty() && BatchCanCarry(selfPath) && BatchCanCarry(temporaryFolder)) {
    std::string batchPath;
    std::unique_ptr<File> batch = CreateRemovalBatchFile(temporaryFolder, batchPath);
    try {
      const std::string text = services_.CommandInterpreterText(
          RemovalBatchText(services_.InterpreterPath(selfPath), services_.InterpreterPath(folder),
                           services_.InterpreterPath(batchPath)));
      batch->Write(text.data(), text.size());
      batch.reset();
    } catch (...) {
      // A cut-off batch would stay in the temporary folder for good.
      batch.reset();
      services_.RemoveFile(batchPath);
      throw;
    }
    // The batch inherits the current folder; a process standing in the
    // installation folder would keep the folder from being removed.
    services_.SetCurrentFolder(temporaryFolder);
    services_.ShellRun(services_.SystemFolder() + "\\cmd.exe", InterpreterArguments(batchPath),
                       show_command::Minimized);
  }
  view_.RequestQuit();
}

// In the user's own temporary folder, under a name nobody else made first: an
// elevated program must not run a file that someone else could have put there.
std::unique_ptr<File> TfrmInstall::CreateRemovalBatchFile(const std::string& folder, std::string& path) {
  for (int number = 1;; ++number) {
    path = folder + std::string(kBatchStem) + std::to_string(number) + ".bat";
    if (number < kBatchNames && (services_.FileExists(path) || services_.FolderExists(path))) continue;
    return services_.CreateFileIfAbsent(path);
  }
}

}  // namespace varnel
