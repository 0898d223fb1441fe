// Start-up: runs once while the window is created. The first stages must all
// succeed before a single value of the package can be trusted; a failure
// there ends the program with one of the damaged-installer messages. The
// pictures are optional; the remaining stages report their failures through
// the general error box and leave the window on the Intro page.

#include "install/TfrmInstall.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "install/ExitCodes.h"
#include "install/GeneralError.h"
#include "install/SelfFileSource.h"
#include "package/AsciiCase.h"
#include "package/BlockReaders.h"
#include "package/Errors.h"
#include "package/Jpeg.h"
#include "package/Layout.h"
#include "package/Package.h"
#include "system/Errors.h"
#include "uninstall/InstallLogFile.h"

namespace varnel {

namespace {

// Start-up reads the leading blocks in package order with two stages between
// the pictures and the texts, which holds only while no text comes first.
static_assert(std::ranges::is_sorted(kLeadingBlocks, {}, &LeadingBlock::kind), "a text block precedes a picture");

// Where each leading block is shown.
struct Shown {
  std::string_view sizeKey;
  ControlId control;
};
constexpr std::array<Shown, 4> kShownIn = {{
    {keys::Splash, ControlId::imgSplash},
    {keys::Icon, ControlId::imgIcon},
    {keys::infoAbout, ControlId::richAbout},
    {keys::infoInstall, ControlId::richLicense},
}};

constexpr const Shown* ShownIn(const LeadingBlock& block) {
  const auto shown = std::ranges::find(kShownIn, block.sizeKey, &Shown::sizeKey);
  return shown == kShownIn.end() ? nullptr : shown;
}
static_assert(std::ranges::all_of(kLeadingBlocks, ShownIn), "a leading block has no place in the window");

}  // namespace

void TfrmInstall::FormCreate() {
  try {
    PrepareWindow();
    OpenSelf();
    OpenImage();
    ReadPackageHeader();
    // The package says where the product belongs, and so which folders count.
    placement = ReadPlacement(controlList);
    LookUpSystemFolders();
  } catch (...) {
    view_.ShowDialog({DialogKind::Error, DamagedPackageMessage(std::current_exception()), {DialogButton::Abort}});
    exitCode = exit_code::DamagedPackage;
    view_.RequestQuit();
    return;
  }
  if (!RunsOnThisWindows() || !ClaimProduct()) return;
  payloadImage.Seek(dataStart);
  for (const LeadingBlock& block : kLeadingBlocks)
    if (block.kind == BlockKind::Image) LoadPicture(block);
  ShowProductName();
  try {
    ProposeTargetFolder();
  } catch (...) {
    // A folder that cannot be proposed leaves the name and the label empty.
  }
  for (const LeadingBlock& block : kLeadingBlocks)
    if (block.kind == BlockKind::Text) LoadText(block);
  ChooseMode();
  if (view_.ActivePage() == ControlId::tabUninstall) return;
  try {
    ProposeInstalledFolder();
  } catch (...) {
    // The first proposal stands.
  }
}

// Two runs of one product at a time would write, or remove, the same files
// and entry under each other's hands.
bool TfrmInstall::ClaimProduct() {
  const std::string product = controlList.Value(keys::AppName);
  if (services_.ClaimProduct(product)) return true;
  view_.ShowDialog({DialogKind::Error,
                    "Another installer or uninstaller of " + product +
                        " is running. Wait until it has finished, then try again.",
                    {DialogButton::OK}});
  exitCode = exit_code::AnotherRunning;
  view_.RequestQuit();
  return false;
}

void TfrmInstall::PrepareWindow() {
  view_.ShowPage(ControlId::tabIntro);
  view_.AssignButtonImages();
}

void TfrmInstall::OpenSelf() {
  selfPath = services_.ExecutablePath();
  selfFile = services_.OpenForReading(selfPath, Services::ReadSharing::ReadersAndWriters);
}

// The image reads the file where it lies, through its window. A file that
// cannot be read, from the start or part-way through the first pass over it,
// is reported with the platform's own text, and start-up goes on with an
// empty image: the package search then fails on its own and says why.
void TfrmInstall::OpenImage() {
  try {
    payloadImage = PayloadImage(std::make_unique<SelfFileSource>(*selfFile));
  } catch (const std::exception& e) {
    ContinueWithoutImage(e);
  }
  payloadImage.Seek(0);
}

void TfrmInstall::ContinueWithoutImage(const std::exception& failure) {
  view_.ShowDialog({DialogKind::Information, failure.what(), {DialogButton::OK}});
  payloadImage = PayloadImage();
}

void TfrmInstall::ReadPackageHeader() {
  const std::string runningName = services_.FileNamePart(selfPath);
  PackageHeader header;
  try {
    header = OpenPackage(payloadImage, runningName);
  } catch (const FileReadError& e) {
    ContinueWithoutImage(e);
    header = OpenPackage(payloadImage, runningName);
  }
  controlList = std::move(header.controls);
  dataStart = header.dataStart;
}

// A picture is decoration: whatever goes wrong leaves it empty and start-up
// carries on with the next block.
void TfrmInstall::LoadPicture(const LeadingBlock& block) {
  try {
    const std::string size = controlList.Value(block.sizeKey);
    if (!IsPresent(block, size)) return;
    const ControlId target = ShownIn(block)->control;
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

void TfrmInstall::LoadText(const LeadingBlock& block) {
  LoadRichTextBlock(ToInt32(controlList.Value(block.sizeKey)), ShownIn(block)->control);
}

// The install log beside the executable makes this copy the uninstaller,
// but only when the log names this very program as its uninstaller: a log put
// beside a downloaded installer, or a copy of someone else's, leaves it an
// installer, as no log does. The bytes read so far are what an uninstaller
// copy keeps: they are recorded first, so an installation started after a
// log that could not be read still writes a whole uninstaller.
void TfrmInstall::ChooseMode() {
  uninstallerSize = payloadImage.Position();
  const std::string logPath = services_.FolderPart(selfPath) + appName + std::string(kInstallLogExtension);
  if (!services_.FileExists(logPath)) return;
  InstallLog log;
  LoadInstallLog(services_, logPath, log);
  const std::string uninstaller = UninstallerLine(log);
  if (uninstaller.empty() || !EqualsIgnoringCase(uninstaller, selfPath)) return;
  installLog = std::move(log);
  uninstallerPath = uninstaller;
  view_.SetText(ControlId::labUninstall, "Are you sure you want to uninstall " + appName + " ?");
  view_.ShowPage(ControlId::tabUninstall);
}

// The last line whose file name is the uninstaller's, in any letter case.
std::string TfrmInstall::UninstallerLine(const InstallLog& log) const {
  for (std::size_t index = log.Count(); index-- > 0;) {
    const std::string& line = log.Line(index);
    if (EqualsIgnoringCase(services_.FileNamePart(line), kUninstallerName)) return line;
  }
  return {};
}

// A block larger than any splash image is never held in memory: it is read
// past without keeping it, so the blocks after it stay in step, and the
// picture stays empty.
void TfrmInstall::LoadJpegBlock(int32_t size, ControlId target) {
  std::vector<uint8_t> jpeg;
  try {
    if (size > kMaxJpegBytes) {
      InflateBlock(payloadImage, DiscardingSink(), size);
      return;
    }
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
