#pragma once
// Which folders the uninstall run tries to remove once a logged path is gone.
// Folders are not in the install log; they go when deleting their last file
// left them empty. The rule works on characters, not on folder levels: the
// folder part of the deleted path and every shorter prefix of it, down to one
// character more than the uninstaller's folder, which stands for the
// installation folder. Only empty folders are ever removed, so a prefix that
// ends inside a name as a rule names nothing.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "system/Services.h"

namespace varnel {

// Calls tryFolder with the folder part itself (always, however short), then
// with each prefix one character shorter, while it is longer than
// baseLength: one at a time, so a deep path costs no list of its prefixes.
template <typename TryFolder>
void ForEachPruningCandidate(std::string_view folderPart, std::size_t baseLength, TryFolder&& tryFolder) {
  tryFolder(folderPart);
  for (std::size_t length = folderPart.size(); length > baseLength + 1; --length)
    tryFolder(folderPart.substr(0, length - 1));
}

// Folders pruning must never remove, whatever the log says: the shell's
// folders (the desktop, the Start menu's programs) and every folder above
// them, and anything that is not a full path below a drive's root or a share
// (a relative name would be looked up in whatever the current folder is).
// The product's own Start-menu folder, below the programs folder, may go.
class PruningGuard {
 public:
  explicit PruningGuard(std::vector<std::string> keptFolders);
  bool MayRemove(std::string_view folder) const;

 private:
  std::vector<std::string> kept_;
};

// Tries the candidates of one deleted path after another, asking the system
// only where the answer is not known yet. A walk only ever removes, so a
// folder it found missing, or removed itself, stays missing for the rest of
// the walk. Of a log of thousands of files in a few folders, that leaves one
// question a line: whether the file's own folder can go now.
class FolderPruner {
 public:
  FolderPruner(Services& services, PruningGuard guard) : services_(services), guard_(std::move(guard)) {}
  void Prune(std::string_view folderPart, std::size_t baseLength);

 private:
  Services& services_;
  PruningGuard guard_;
  std::unordered_set<std::string> absent_;  // without final "\": "X\" and "X" name one folder
};

}  // namespace varnel
