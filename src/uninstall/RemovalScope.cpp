/*
 * Decides whether a line from the install log may be removed. The constructor keeps the
 * uninstaller folder only if it passes the same plain-path checks that are applied to lines.
 * Covers accepts a line that matches a shortcut exactly, or one that BelowFolder finds strictly
 * under the kept folder.
 */
#include "uninstall/RemovalScope.h"

#include <algorithm>

#include "package/AsciiCase.h"

namespace varnel {

namespace {

// Needs ":\" at positions 1 and 2 and at least one more character, so a bare "C:\" fails here.
bool OnDrive(std::string_view path) { return path.size() > 3 && path[1] == ':' && path[2] == '\\'; }

// "." and "..", also as the platform reads them with trailing dots and
// blanks, which it drops from a name.
bool IsStepName(std::string_view name) {
  return !name.empty() && name.find_first_not_of(". ") == std::string_view::npos;
}

bool HasStepName(std::string_view path) {
  // The loop runs while at <= size, so it also visits the empty piece after a final "\". For
  // example, "a\..\" yields the pieces "a", ".." and "".
  for (std::size_t at = 0; at <= path.size();) {
    const std::size_t end = std::min(path.find('\\', at), path.size());
    if (IsStepName(path.substr(at, end - at))) return true;
    at = end + 1;
  }
  return false;
}

}  // namespace

// If the folder fails any check, folder_ stays empty, BelowFolder rejects every line, and only
// shortcuts remain removable.
RemovalScope::RemovalScope(std::string_view uninstallerFolder, std::vector<std::string> shortcuts)
    : shortcuts_(std::move(shortcuts)) {
  // A folder that is itself no plain drive path covers nothing.
  if (OnDrive(uninstallerFolder) && uninstallerFolder.back() == '\\' && !HasStepName(uninstallerFolder.substr(3)) &&
      uninstallerFolder.find(':', 2) == std::string_view::npos && uninstallerFolder.find('/') == std::string_view::npos)
    folder_ = uninstallerFolder;
}

bool RemovalScope::Covers(std::string_view line) const {
  if (line.empty() || line.size() > kLongestPath) return false;
  if (std::any_of(shortcuts_.begin(), shortcuts_.end(),
                  [&](const std::string& shortcut) { return EqualsIgnoringCase(shortcut, line); }))
    return true;
  return BelowFolder(line);
}

bool RemovalScope::BelowFolder(std::string_view line) const {
  // Using "<=" rejects the folder itself, so only paths strictly below it count.
  if (folder_.empty() || line.size() <= folder_.size()) return false;
  if (!EqualsIgnoringCase(line.substr(0, folder_.size()), folder_)) return false;
  const std::string_view rest = line.substr(folder_.size());
  return rest.find(':') == std::string_view::npos && rest.find('/') == std::string_view::npos && !HasStepName(rest);
}

}  // namespace varnel
