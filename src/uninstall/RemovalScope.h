#pragma once
// What the uninstaller may remove. The install log lies in a folder that the
// uninstaller does not own alone, and the uninstaller may run with
// administrator rights: a line that someone edited or planted must not steer
// it to any other file. So a line is acted on only when it names a file this
// installation can have made: one below the uninstaller's own folder, or one
// of the product's own shortcuts as the uninstaller computes them itself.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// The longest path the platform's wide calls take; a longer line is no path
// the installation wrote.
inline constexpr std::size_t kLongestPath = 32767;

class RemovalScope {
 public:
  // The uninstaller's folder with its final "\", and the shortcut files the
  // installation makes.
  RemovalScope(std::string_view uninstallerFolder, std::vector<std::string> shortcuts);

  // A path strictly below the folder, as a plain "X:\..." path: no "." or
  // ".." step (which could climb out again), no second ":" (a stream of some
  // other file, or a device), no "/" (the platform's other separator), not
  // longer than kLongestPath. Or exactly one of the shortcuts. Letter case is
  // ignored, as the file system ignores it.
  bool Covers(std::string_view line) const;

 private:
  bool BelowFolder(std::string_view line) const;

  std::string folder_;
  std::vector<std::string> shortcuts_;
};

}  // namespace varnel
