// The installation run: Install Now writes the product's files, the
// uninstaller, the shortcuts, the install log and the uninstall entry, then
// shows the Complete page, whose OK may start the program and ends the wizard.
//
// Failures of the files, the log or the conversions are not caught here: they
// reach the general error box and the run stops where it failed, everything
// written so far left in place. The optional steps (folders, the uninstaller
// copy, shortcut saves, the registry) go on past their failures.

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>

#include "install/ExitCodes.h"
#include "install/FileBlockWriters.h"
#include "install/ProductShortcuts.h"
#include "install/RunPace.h"
#include "install/TfrmInstall.h"
#include "install/UninstallEntry.h"
#include "package/BlockReaders.h"
#include "package/EntryPath.h"
#include "package/FileEntry.h"
#include "package/Layout.h"
#include "package/VersionText.h"
#include "system/Errors.h"
#include "uninstall/InstallLogFile.h"

namespace varnel {

namespace {

constexpr std::string_view kFolderExistsQuestion =
    "Folder already exists, existing files may be overwritten.\r"
    "Are you sure you want to install the software here?";
constexpr std::string_view kFileNotInstalled = "Could not install file - aborting installation";

// "yyyymmdd", as the list of programs reads it.
std::string InstallDate(const Services::LocalTime& today) {
  return std::to_string(today.year * 10000 + today.month * 100 + today.day);
}

}  // namespace

void TfrmInstall::btnGoInstallClick() {
  const int32_t count = ToInt32(controlList.Value(keys::Filecount));
  installDir = view_.Text(ControlId::labInstallTo);
  RefuseUnsafeInstallation(count);
  if (services_.FolderExists(installDir)) {
    const MessageDialog question{
        DialogKind::Warning, std::string(kFolderExistsQuestion), {DialogButton::Yes, DialogButton::No}};
    if (view_.ShowDialog(question) == DialogButton::No) return;
  }
  mainExePath = installDir + "\\" + controlList.Value(keys::ExeName);
  view_.SetGaugeProgress(ControlId::mtrProgress, 0);
  gaugeDone_ = 0;
  const int32_t total = ToInt32(controlList.Value(keys::Filebytes));
  if (total < 0) throw std::runtime_error("Value must be between 1 and 2147483647");
  gaugeMax_ = total;
  view_.SetGaugeMax(ControlId::mtrProgress, total);
  const RunInProgress run(view_, "Installing " + appName);
  view_.ShowPage(ControlId::tabInstalling);
  changing_ = true;

  const std::string logPath = installDir + "\\" + appName + std::string(kInstallLogExtension);
  const InstallLog earlier = ReadEarlierInstallation(logPath);
  StartGrowingLog(logPath, earlier);
  // However the run ends, its log is closed: a run stopped part-way leaves
  // it listing what was written, for the next run or the uninstaller.
  try {
    if (!InstallProductFiles(count)) {
      growingLog_.reset();
      return;
    }
    WriteUninstaller();
    Record(logPath);
    CreateShortcuts();
    RemoveWhatIsNoLongerInstalled(earlier);
  } catch (...) {
    growingLog_.reset();
    throw;
  }
  growingLog_.reset();  // the finished log replaces it
  SaveInstallLog(services_, logPath, installLog);
  RegisterUninstallEntry();
  view_.ShowPage(ControlId::tabInstalled);
}

// An empty folder would put every file into the root of the current drive,
// and an entry naming a drive, a root or a step up would land outside the
// folder; sizes adding up past what a package holds mean a damaged one:
// either way the run is refused before anything is written.
void TfrmInstall::RefuseUnsafeInstallation(int32_t count) {
  if (installDir.empty()) {
    throw std::runtime_error("No installation folder is chosen. Please click 'Choose...' and select one");
  }
  for (int32_t number = 1; number <= count; ++number) {
    const std::string path = SplitFileEntry(controlList.Value(NumberedKey(keys::FileEntry, number))).path;
    if (!StaysInsideFolder(path)) {
      throw std::runtime_error("The installer's file " + NumberedKey(keys::FileEntry, number) + " \"" + path +
                               "\" would be written outside the installation folder; nothing was installed");
    }
  }
  RefuseOversizedProduct(controlList, count);
}

// Returns false when a file did not land: the run is then abandoned and the
// program ends, leaving what was written. The file's name and the gauge are
// drawn, and messages pumped, at the pace of RunPace rather than per file;
// the last file's name and the gauge's final value are always shown.
bool TfrmInstall::InstallProductFiles(int32_t count) {
  productBytes_ = 0;
  RunPace draw(services_, kDrawIntervalMs), pump(services_, kPumpIntervalMs);
  // Folders made or found by this run need no second look.
  std::unordered_set<std::string> folders;
  std::string path;
  for (int32_t number = 1; number <= count; ++number) {
    FileEntry entry = SplitFileEntry(controlList.Value(NumberedKey(keys::FileEntry, number)));
    path = std::move(entry.path);
    if (draw.Due()) ShowInstallingFile(path);
    if (pump.Due()) services_.PumpMessages();
    const std::string target = installDir + "\\" + path;
    const std::string folder = services_.FolderPart(target);
    if (!folders.contains(folder) && services_.ForceFolders(folder)) folders.insert(folder);
    Record(target);
    const int32_t size = ToInt32(entry.sizeText);
    // A large file shows its progress, and keeps the window alive, as it goes.
    const auto progress = [&](int64_t written) {
      if (written == size) return;
      ShowInstallProgress(gaugeDone_ + written);
      services_.PumpMessages();
    };
    // A file another program holds is tried again for as long as the user
    // asks: nothing of its block has been read before the file is made.
    for (bool written = false; !written;) {
      try {
        ExtractFileBlock(services_, payloadImage, target, size, progress);
        written = true;
      } catch (const FileInUseError&) {
        ShowInstallingFile(path);
        if (!AskToCloseHolder(target, "installation")) {
          exitCode = exit_code::RunFailed;
          view_.RequestQuit();
          return false;
        }
      }
    }
    gaugeDone_ += size;
    productBytes_ += size;
    if (!services_.FileExists(target)) {
      ShowInstallingFile(path);
      view_.ShowDialog({DialogKind::Error, std::string(kFileNotInstalled), {DialogButton::Abort}});
      exitCode = exit_code::RunFailed;
      view_.RequestQuit();
      return false;
    }
  }
  if (count > 0) ShowInstallingFile(path);
  return true;
}

// The file's name, and the gauge with every file written so far.
void TfrmInstall::ShowInstallingFile(const std::string& path) {
  view_.SetText(ControlId::labInstallingFile, "Installing : " + path);
  ShowInstallProgress(gaugeDone_);
}

// The uninstaller is the executable's leading part: the stub and the package
// up to its first file block. Only that part is read.
void TfrmInstall::WriteUninstaller() {
  const std::string path = installDir + "\\" + std::string(kUninstallerName);
  Record(path);
  if (!selfFile) return;
  CopyRawToFile(services_, *selfFile, path, uninstallerSize,
                [&](int64_t copied) { ShowInstallProgress(gaugeDone_ + copied); });
}

void TfrmInstall::CreateShortcuts() {
  const ShortcutPlaces places{appName, desktopFolder, programsFolder, installDir};
  if (!programsFolder.empty()) services_.CreateFolder(MenuFolder(places));
  for (const ProductShortcut& shortcut : PlanShortcuts(controlList, places)) {
    Record(shortcut.link);
    services_.CreateShellLink(shortcut.description, shortcut.link, shortcut.target);
  }
}

// The entry is one unit: the first refused write ends it, and the run goes on
// without it. Without a product name there is no key of its own to write to.
// The command is quoted: unquoted, a folder with blanks in its name would let
// Windows try C:\Program.exe first.
void TfrmInstall::RegisterUninstallEntry() {
  if (appName.empty()) return;
  const RegistryKey key = UninstallEntry(appName, placement);
  try {
    services_.WriteMachineString(key, "DisplayName", appName);
    services_.WriteMachineString(key, "UninstallString",
                                 "\"" + installDir + "\\" + std::string(kUninstallerName) + "\" uninstall");
    if (!controlList.Value(keys::ExeName).empty()) services_.WriteMachineString(key, "DisplayIcon", mainExePath);
    services_.WriteMachineString(key, "InstallLocation", installDir);
    // What the installation takes on disk: the product and its uninstaller.
    const int64_t kib = (productBytes_ + uninstallerSize + 1023) / 1024;
    services_.WriteMachineDword(key, "EstimatedSize", static_cast<uint32_t>(std::min<int64_t>(kib, UINT32_MAX)));
    services_.WriteMachineDword(key, "NoModify", 1);
    services_.WriteMachineDword(key, "NoRepair", 1);
    services_.WriteMachineString(key, "QuietUninstallString",
                                 "\"" + installDir + "\\" + std::string(kUninstallerName) + "\" /S");
    services_.WriteMachineString(key, "InstallDate", InstallDate(services_.Now()));
    RegisterProductDescription(key);
  } catch (const std::exception&) {
    // No right to write below the entry's root: the product is installed all
    // the same, only without its entry in the list of programs.
  }
}

// What the vendor said of the product, where it said it. The version's
// first two numbers are what the list of programs sorts and compares by.
void TfrmInstall::RegisterProductDescription(const RegistryKey& key) {
  const std::string version = controlList.Value(keys::Version);
  if (!version.empty()) {
    services_.WriteMachineString(key, "DisplayVersion", version);
    const std::vector<uint32_t> numbers = VersionNumbers(version);
    if (!numbers.empty()) {
      services_.WriteMachineDword(key, "VersionMajor", numbers[0]);
      services_.WriteMachineDword(key, "VersionMinor", numbers.size() > 1 ? numbers[1] : 0);
    }
  }
  const std::string publisher = controlList.Value(keys::Publisher);
  if (!publisher.empty()) services_.WriteMachineString(key, "Publisher", publisher);
  const std::string url = controlList.Value(keys::URL);
  if (!url.empty()) services_.WriteMachineString(key, "URLInfoAbout", url);
}

// The gauge holds its value between 0 and its maximum.
void TfrmInstall::ShowInstallProgress(int64_t done) {
  view_.SetGaugeProgress(ControlId::mtrProgress, static_cast<int>(std::clamp<int64_t>(done, 0, gaugeMax_)));
}

void TfrmInstall::btnCompleteClick() {
  payloadImage = PayloadImage();  // it reads the file released next
  selfFile.reset();
  // As the signed-in user, not with the installer's administrator rights, in
  // the folder a plain launch would have inherited.
  if (view_.Checked(ControlId::chkRunProgram))
    services_.RunAsSignedInUser(mainExePath, "", services_.CurrentFolder(), show_command::Normal);
  view_.RequestQuit();
}

}  // namespace varnel
