#pragma once
// Which folders the uninstall run tries to remove once a logged path is gone.
// Folders are not in the install log; they go when deleting their last file
// left them empty. The rule works on characters, not on folder levels: the
// folder part of the deleted path and every shorter prefix of it, down to one
// character more than the folder part of the log's first line, which stands
// for the installation folder. Only empty folders are ever removed, so a
// prefix that ends inside a name as a rule names nothing.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// The folder part itself (always, however short), then each prefix one
// character shorter, while it is longer than baseLength.
std::vector<std::string> PruningCandidates(std::string_view folderPart, std::size_t baseLength);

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

}  // namespace varnel
