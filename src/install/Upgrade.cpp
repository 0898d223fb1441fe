// Installing over an earlier installation of the product: its log is read
// before the run starts its own, carried at the head of the log that grows on
// disk while the run goes, and once the new files, uninstaller and shortcuts
// are there, what the earlier one had and this one has not is removed, under
// the uninstaller's rules: only inside the folder and among the product's
// own shortcuts, never a shell folder. An earlier run that was cut short is
// taken up the same way.

#include <string>
#include <unordered_set>
#include <vector>

#include "install/ProductShortcuts.h"
#include "install/RunPace.h"
#include "install/TfrmInstall.h"
#include "package/AsciiCase.h"
#include "uninstall/FolderPruning.h"
#include "uninstall/InstallLogFile.h"
#include "uninstall/RemovalScope.h"

namespace varnel {

// A log that cannot be read leaves nothing to take up: the run goes on as a
// first installation.
InstallLog TfrmInstall::ReadEarlierInstallation(const std::string& logPath) {
  InstallLog earlier;
  if (!services_.FileExists(logPath)) return earlier;
  try {
    LoadInstallLog(services_, logPath, earlier);
  } catch (const std::exception&) {
    earlier = InstallLog();
  }
  return earlier;
}

void TfrmInstall::StartGrowingLog(const std::string& logPath, const InstallLog& earlier) {
  services_.ForceFolders(installDir);
  growingLog_ = std::make_unique<GrowingLog>(services_, logPath, earlier);
}

// Every path the run is about to write, in the log before it is written.
void TfrmInstall::Record(const std::string& path) {
  if (growingLog_) growingLog_->Add(path);
  view_.NoteStep("Writing " + path);
  installLog.Append(path);
}

// The earlier lines, last first, that this installation has not written
// again. A file that cannot be removed (a program holds it) stays in the log,
// so that the uninstaller tries again.
void TfrmInstall::RemoveWhatIsNoLongerInstalled(const InstallLog& earlier) {
  if (earlier.Count() == 0) return;
  std::unordered_set<std::string> current;
  for (const std::string& line : installLog.Lines()) current.insert(AsciiLowerText(line));
  const std::string folder = installDir + "\\";
  const RemovalScope scope(folder, EarlierShortcuts(earlier));
  FolderPruner pruner(services_, PruningGuard({desktopFolder, programsFolder, programFilesDir}));
  RunPace pump(services_, kPumpIntervalMs);
  std::vector<std::string> kept;
  for (std::size_t index = earlier.Count(); index-- > 0;) {
    const std::string& line = earlier.Line(index);
    if (pump.Due()) services_.PumpMessages();
    if (current.contains(AsciiLowerText(line)) || !scope.Covers(line)) continue;
    view_.NoteStep("Removing, no longer part of the product: " + line);
    if (!services_.RemoveFile(line) && services_.FileExists(line)) {
      kept.push_back(line);
      continue;
    }
    pruner.Prune(services_.FolderPart(line), folder.size());
  }
  for (const std::string& line : kept) installLog.Append(line);
}

// The shortcuts this installation makes, and those of the earlier one in the
// product's own Start-menu folder, whatever their names were then.
std::vector<std::string> TfrmInstall::EarlierShortcuts(const InstallLog& earlier) const {
  const ShortcutPlaces places{appName, desktopFolder, programsFolder, installDir};
  std::vector<std::string> links = ShortcutLinks(controlList, places);
  if (programsFolder.empty()) return links;
  const std::string menuFolder = MenuFolder(places) + "\\";
  for (const std::string& line : earlier.Lines()) {
    const bool inMenuFolder = EqualsIgnoringCase(services_.FolderPart(line), menuFolder);
    const std::string name = services_.FileNamePart(line);
    if (inMenuFolder && name.size() > 4 && EqualsIgnoringCase(name.substr(name.size() - 4), ".lnk"))
      links.push_back(line);
  }
  return links;
}

}  // namespace varnel
