// The uninstall run: Uninstall removes every path of the install log, last
// first, prunes the folders that this empties, deletes the uninstall entry and
// says whether anything the installation did not make is left; OK then hands
// the uninstaller's own file and folder to a batch that outlives the program.
//
// Removals that fail are not reported: the running uninstaller cannot delete
// itself, and a path already gone is no error.

#include <string>
#include <vector>

#include "install/TfrmInstall.h"
#include "install/UninstallEntry.h"
#include "package/Layout.h"
#include "system/Errors.h"
#include "uninstall/FolderPruning.h"
#include "uninstall/RemovalBatch.h"

namespace varnel {

namespace {

constexpr std::string_view kLeftovers =
    "Some files created after the original installation are still in the application folder.";
constexpr std::string_view kBatchStem = "varnel-remove-";
constexpr int kBatchNames = 1000;

}  // namespace

void TfrmInstall::btnUninstallClick() {
  view_.ShowPage(ControlId::tabUninstalled);
  view_.SetText(ControlId::labUninstall2, "Uninstalling...");
  view_.SetEnabled(ControlId::btnUninstallExit, false);
  view_.SetGaugeProgress(ControlId::mtrUninstall, 0);
  view_.SetGaugeMax(ControlId::mtrUninstall, static_cast<int>(installLog.Count()));
  RemoveLoggedPaths();
  if (!appName.empty()) services_.DeleteMachineKey(UninstallKey(appName));
  view_.SetText(ControlId::labUninstall2, "Uninstall Complete.");
  ReportLeftovers();
  view_.SetEnabled(ControlId::btnUninstallExit, true);
}

// The walk, from the log's last line to its first. The uninstaller's own
// line is the last one that names "uninstall.exe"; its file is still in use
// and stays for the removal batch.
void TfrmInstall::RemoveLoggedPaths() {
  const std::size_t count = installLog.Count();
  if (count == 0) return;
  const std::size_t baseLength = services_.FolderPart(installLog.Line(0)).size();
  const PruningGuard guard({desktopFolder, programsFolder, programFilesDir});
  int handled = 0;
  for (std::size_t index = count; index-- > 0;) {
    const std::string& line = installLog.Line(index);
    if (uninstallerPath.empty() && line.find(kUninstallerName) != std::string::npos) uninstallerPath = line;
    services_.RemoveFile(line);
    for (const std::string& folder : PruningCandidates(services_.FolderPart(line), baseLength))
      if (guard.MayRemove(folder)) services_.RemoveFolder(folder);
    view_.SetGaugeProgress(ControlId::mtrUninstall, ++handled);
  }
}

// The uninstaller itself is the one entry expected in its folder.
void TfrmInstall::ReportLeftovers() {
  if (uninstallerPath.empty()) return;
  std::vector<std::string> entries;
  services_.ListFolderFiles(services_.FolderPart(uninstallerPath), entries);
  if (entries.size() > 1) view_.SetText(ControlId::labTraces, std::string(kLeftovers));
}

// A batch that cannot be written is reported and nothing ends: another click
// tries again.
void TfrmInstall::btnUninstallExitClick() {
  if (!uninstallerPath.empty()) {
    std::string folder = services_.FolderPart(uninstallerPath);
    if (services_.EndsWithBackslash(folder)) folder.pop_back();
    std::string batchPath;
    std::unique_ptr<File> batch = CreateRemovalBatchFile(batchPath);
    try {
      const std::string text = services_.CommandInterpreterText(
          RemovalBatchText(services_.InterpreterPath(uninstallerPath), services_.InterpreterPath(folder),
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
    services_.SetCurrentFolder(services_.TemporaryFolder());
    services_.ShellRun(batchPath, "", show_command::Minimized);
  }
  view_.RequestQuit();
}

// In the user's own temporary folder, under a name nobody else made first: an
// elevated program must not run a file that someone else could have put there.
std::unique_ptr<File> TfrmInstall::CreateRemovalBatchFile(std::string& path) {
  const std::string folder = services_.TemporaryFolder();
  for (int number = 1;; ++number) {
    path = folder + std::string(kBatchStem) + std::to_string(number) + ".bat";
    if (number < kBatchNames && (services_.FileExists(path) || services_.FolderExists(path))) continue;
    return services_.CreateFileIfAbsent(path);
  }
}

}  // namespace varnel
