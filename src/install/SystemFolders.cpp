// The folders a product goes to, looked up at start-up once the package says
// where it belongs, and the Windows it needs.

#include "install/ExitCodes.h"
#include "install/TfrmInstall.h"

namespace varnel {

namespace {

constexpr std::string_view kShellFoldersKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr std::string_view kWindowsKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
constexpr std::string_view kDefaultProgramFiles = "C:\\Program Files";
constexpr std::string_view kNeedsWindows64 = "This product needs a 64-bit version of Windows.";

}  // namespace

// For the machine, the shortcuts go to the shell folders all users share,
// or the user's own where the machine has none. For one user, only the
// user's own: the shared ones take administrator rights. A 64-bit product's
// folder is the one 64-bit programs see as their program files folder; this
// 32-bit program is shown the other one, for 32-bit programs.
void TfrmInstall::LookUpSystemFolders() {
  if (!placement.forUser) programsFolder = services_.ReadShellFolder(kShellFoldersKey, "Common Programs");
  if (programsFolder.empty()) programsFolder = services_.ReadShellFolder(kShellFoldersKey, "Programs");
  if (!placement.forUser) desktopFolder = services_.ReadShellFolder(kShellFoldersKey, "Common Desktop");
  if (desktopFolder.empty()) desktopFolder = services_.ReadShellFolder(kShellFoldersKey, "Desktop");
  if (placement.forUser)
    programFilesDir = services_.UserProgramsFolder();
  else
    programFilesDir = services_.ReadWindowsValue(kWindowsKey, placement.x64 ? "ProgramW6432Dir" : "ProgramFilesDir");
  if (programFilesDir.empty()) programFilesDir = std::string(kDefaultProgramFiles);
}

// Nothing is written before this: a 64-bit product on 32-bit Windows would
// not start once installed.
bool TfrmInstall::RunsOnThisWindows() {
  if (!placement.x64 || services_.IsWindows64()) return true;
  view_.ShowDialog({DialogKind::Error, std::string(kNeedsWindows64), {DialogButton::OK}});
  exitCode = exit_code::NeedsWindows64;
  view_.RequestQuit();
  return false;
}

}  // namespace varnel
