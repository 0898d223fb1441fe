// Files another program holds: a program of the product still running, a
// document open in an editor. The installation asks to close it instead of
// failing on it, and the uninstaller asks before it removes anything, so that
// neither leaves a product half old and half new, or half removed.

#include <string>

#include "install/TfrmInstall.h"
#include "package/AsciiCase.h"
#include "uninstall/RemovalScope.h"

namespace varnel {

namespace {

bool IsProgramFile(std::string_view path) {
  if (path.size() < 4) return false;
  const std::string_view extension = path.substr(path.size() - 4);
  return EqualsIgnoringCase(extension, ".exe") || EqualsIgnoringCase(extension, ".dll");
}

}  // namespace

// Names the programs that hold the file where the system can tell; true for
// Retry.
bool TfrmInstall::AskToCloseHolder(const std::string& path, std::string_view stopping) {
  std::string programs;
  for (const std::string& name : services_.ProgramsUsing(path)) programs += (programs.empty() ? "" : ", ") + name;
  if (programs.empty()) programs = "another program";
  const MessageDialog box{DialogKind::Warning,
                          path + " is in use by " + programs + ". Close it and click Retry, or click Cancel to stop the " +
                              std::string(stopping) + ".",
                          {DialogButton::Retry, DialogButton::Cancel}};
  return view_.ShowDialog(box) == DialogButton::Retry;
}

// The product's programs and libraries below the uninstaller's folder, the
// running uninstaller aside: false when one is held and the user cancels.
bool TfrmInstall::ProgramFilesAreFree() {
  const RemovalScope scope(services_.FolderPart(uninstallerPath), {});
  for (;;) {
    std::string held;
    for (const std::string& line : installLog.Lines()) {
      if (!IsProgramFile(line) || EqualsIgnoringCase(line, selfPath) || !scope.Covers(line)) continue;
      if (services_.InUse(line)) {
        held = line;
        break;
      }
    }
    if (held.empty()) return true;
    if (!AskToCloseHolder(held, "uninstall")) return false;
  }
}

}  // namespace varnel
