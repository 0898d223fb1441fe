#pragma once
// The chooser's folder list and its drive selector, without a screen: which
// folder is open, which rows the list shows, and what opening a folder or
// choosing a drive does. Both view backends keep one and draw it their way,
// so the behaviour is the same in tests and in the real window.
//
// The list works on the process's current folder: a folder it opens becomes
// the current folder, and a folder that cannot be entered is not opened at
// all, so the list and the current folder never part.

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "system/Services.h"

namespace varnel {

// A folder that does not exist or cannot be entered, or a drive that is not
// ready; the text is what the user sees.
struct FolderOpenError : std::runtime_error {
  explicit FolderOpenError(std::string_view path)
      : std::runtime_error("Cannot open the folder \"" + std::string(path) + "\"") {}
};

class FolderList {
 public:
  struct Row {
    std::string path;  // the folder the row opens
    std::string name;  // what the row shows
    int depth = 0;     // 0 for the drive's root
    bool opened = false;
  };

  // Starts on the process's current folder; `changed` runs after each change
  // of the opened folder.
  FolderList(Services& services, std::function<void()> changed);

  // Full path without a final "\", except at a drive's root (C:\).
  const std::string& Opened() const { return opened_; }
  // The drive letter of the opened folder, upper case; 0 for a network path.
  char Drive() const;

  // Opens the folder, which becomes the process's current folder, then runs
  // `changed`. Raises FolderOpenError when the folder cannot be entered;
  // nothing changes then and `changed` does not run.
  void Open(std::string_view path);
  // Opens the folder last opened on that drive; the first time, or when that
  // folder can no longer be opened (it is then forgotten), the folder the
  // list started in if it is on that drive, and failing that the drive's
  // root. Raises FolderOpenError for the root when none can be opened.
  void ChooseDrive(char letter);

  std::vector<char> Drives() const { return services_.DriveLetters(); }
  // The root, each folder down to the opened one, then the opened folder's
  // sub-folders, sorted without regard to case.
  std::vector<Row> Rows() const;

 private:
  std::string ParentOf(const std::string& folder) const;
  // Open without the error: false, and nothing changes, when the folder
  // cannot be entered.
  bool Enter(std::string_view path);

  Services& services_;
  std::function<void()> changed_;
  std::string opened_;
  const std::string started_;  // the process's current folder when the list was made
  std::map<char, std::string> openedOnDrive_;
};

}  // namespace varnel
