// Start-up: runs once while the window is created. The first stages must all
// succeed before a single value of the package can be trusted; a failure
// there ends the program with one of the damaged-installer messages. The
// pictures are optional; the remaining stages report their failures through
// the general error box and leave the window on the Intro page.

#include "install/TfrmInstall.h"

#include <vector>

#include "install/GeneralError.h"
#include "package/BlockReaders.h"
#include "package/Errors.h"
#include "package/Jpeg.h"
#include "package/Layout.h"
#include "package/Package.h"
#include "uninstall/InstallLogFile.h"

namespace varnel {

namespace {
constexpr std::string_view kShellFoldersKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr std::string_view kWindowsKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
constexpr std::string_view kDefaultProgramFiles = "C:\\Program Files";
}  // namespace

void TfrmInstall::FormCreate() {
  try {
    PrepareWindow();
    LookUpSystemFolders();
    OpenSelf();
    CopySelfIntoImage();
    ReadPackageHeader();
  } catch (...) {
    view_.ShowDialog({DialogKind::Error, DamagedPackageMessage(std::current_exception()), {DialogButton::Abort}});
    view_.RequestQuit();
    return;
  }
  payloadImage.Seek(dataStart);
  LoadPicture(keys::Splash, ControlId::imgSplash);
  LoadPicture(keys::Icon, ControlId::imgIcon);
  ShowProductName();
  try {
    ProposeTargetFolder();
  } catch (...) {
    // A folder that cannot be proposed leaves the name and the label empty.
  }
  LoadText(keys::infoAbout, ControlId::richAbout);
  LoadText(keys::infoInstall, ControlId::richLicense);
  ChooseMode();
}

void TfrmInstall::PrepareWindow() {
  view_.ShowPage(ControlId::tabIntro);
  view_.AssignButtonImages();
}

void TfrmInstall::LookUpSystemFolders() {
  programsFolder = services_.ReadShellFolder(kShellFoldersKey, "Common Programs");
  if (programsFolder.empty()) programsFolder = services_.ReadShellFolder(kShellFoldersKey, "Programs");
  desktopFolder = services_.ReadShellFolder(kShellFoldersKey, "Common Desktop");
  if (desktopFolder.empty()) desktopFolder = services_.ReadShellFolder(kShellFoldersKey, "Desktop");
  programFilesDir = services_.ReadWindowsValue(kWindowsKey, "ProgramFilesDir");
  if (programFilesDir.empty()) programFilesDir = std::string(kDefaultProgramFiles);
}

void TfrmInstall::OpenSelf() {
  selfPath = services_.ExecutablePath();
  selfFile = services_.OpenForReading(selfPath, Services::ReadSharing::ReadersAndWriters);
}

// A copy that fails part-way is reported and start-up goes on with what was
// read: the package search then fails on its own and says why.
void TfrmInstall::CopySelfIntoImage() {
  std::vector<uint8_t> bytes;
  try {
    selfFile->Seek(0);
    bytes.resize(static_cast<size_t>(selfFile->Size()));
    size_t filled = 0;
    while (filled < bytes.size()) {
      size_t got = selfFile->Read(bytes.data() + filled, bytes.size() - filled);
      if (got == 0) break;
      filled += got;
    }
    bytes.resize(filled);
  } catch (const std::exception& e) {
    view_.ShowDialog({DialogKind::Information, e.what(), {DialogButton::OK}});
  }
  payloadImage.Assign(std::move(bytes));
  payloadImage.Seek(0);
}

void TfrmInstall::ReadPackageHeader() {
  PackageHeader header = OpenPackage(payloadImage, services_.FileNamePart(selfPath));
  controlList = std::move(header.controls);
  dataStart = header.dataStart;
}

// A picture is decoration: whatever goes wrong leaves it empty and start-up
// carries on with the next block.
void TfrmInstall::LoadPicture(std::string_view sizeKey, ControlId target) {
  try {
    const std::string size = controlList.Value(sizeKey);
    if (size.empty()) return;
    view_.SetPicture(target, Bitmap{});
    LoadJpegBlock(ToInt32(size), target);
  } catch (...) {
  }
}

void TfrmInstall::ShowProductName() {
  appName = controlList.Value(keys::AppName);
  view_.SetText(ControlId::labTitle, appName);
  view_.SetText(ControlId::labWelcome, "Welcome.  This program will install " + appName +
                                           ".  It is recommended that you exit all other programs" +
                                           " before continuing.");
}

void TfrmInstall::LoadText(std::string_view sizeKey, ControlId target) {
  LoadRichTextBlock(ToInt32(controlList.Value(sizeKey)), target);
}

// The install log beside the executable is what makes this copy the
// uninstaller; its absence leaves the wizard in install mode. The bytes read
// so far are what an uninstaller copy keeps: they are recorded first, so an
// installation started after a log that could not be read still writes a
// whole uninstaller.
void TfrmInstall::ChooseMode() {
  uninstallerSize = payloadImage.Position();
  const std::string logPath = services_.FolderPart(selfPath) + appName + ".ilg";
  if (services_.FileExists(logPath)) {
    LoadInstallLog(services_, logPath, installLog);
    view_.SetText(ControlId::labUninstall, "Are you sure you want to uninstall " + appName + " ?");
    view_.ShowPage(ControlId::tabUninstall);
  }
}

void TfrmInstall::LoadJpegBlock(int32_t size, ControlId target) {
  std::vector<uint8_t> jpeg;
  try {
    jpeg = InflateToMemory(payloadImage, size);
  } catch (...) {
    view_.ShowPlainMessage("Error expanding splash image");
    view_.SetPicture(target, Bitmap{});
    return;
  }
  view_.SetPicture(target, DecodeJpeg(jpeg));
}

void TfrmInstall::LoadRichTextBlock(int32_t size, ControlId target) {
  view_.SetRichText(target, ReadRawBlock(payloadImage, size));
}

}  // namespace varnel
