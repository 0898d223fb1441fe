#include "uninstall/FolderPruning.h"

#include <algorithm>

#include "package/AsciiCase.h"

namespace varnel {

namespace {

// "C:\Desk\\" names C:\Desk as well: the platform drops every final "\".
std::string_view WithoutFinalBackslashes(std::string_view folder) {
  while (!folder.empty() && folder.back() == '\\') folder.remove_suffix(1);
  return folder;
}

// "X:\name..." or "\\server\...": a folder below a root, never the root.
bool BelowARoot(std::string_view folder) {
  const bool onDrive = folder.size() > 3 && folder[1] == ':' && folder[2] == '\\';
  const bool onShare = folder.size() > 2 && folder.substr(0, 2) == "\\\\";
  return onDrive || onShare;
}

// `folder` is `kept` itself or one of the folders above it.
bool HoldsOrIs(std::string_view folder, std::string_view kept) {
  if (kept.size() < folder.size()) return false;
  if (!EqualsIgnoringCase(kept.substr(0, folder.size()), folder)) return false;
  return kept.size() == folder.size() || kept[folder.size()] == '\\';
}

}  // namespace

PruningGuard::PruningGuard(std::vector<std::string> keptFolders) {
  for (const std::string& folder : keptFolders)
    if (!folder.empty()) kept_.emplace_back(WithoutFinalBackslashes(folder));
}

bool PruningGuard::MayRemove(std::string_view folder) const {
  folder = WithoutFinalBackslashes(folder);
  if (!BelowARoot(folder)) return false;
  return std::none_of(kept_.begin(), kept_.end(), [&](const std::string& kept) { return HoldsOrIs(folder, kept); });
}

// A folder that stays is not empty, or cannot go: its own other spelling and
// every folder above it (which holds it) stay too, so they are not asked
// for either. The prefixes that end inside a name are other folders and are
// still tried.
void FolderPruner::Prune(std::string_view folderPart, std::size_t baseLength) {
  std::string kept;  // the first folder of this path that stayed
  ForEachPruningCandidate(folderPart, baseLength, [&](std::string_view candidate) {
    if (!guard_.MayRemove(candidate)) return;
    std::string folder(WithoutFinalBackslashes(candidate));
    if (folder.empty() || absent_.count(folder)) return;
    if (!kept.empty() && (kept == folder || (kept.starts_with(folder) && kept[folder.size()] == '\\'))) return;
    if (services_.RemoveFolder(candidate) == Services::FolderRemoval::Kept) {
      if (kept.empty()) kept = std::move(folder);
    } else {
      absent_.insert(std::move(folder));
    }
  });
}

}  // namespace varnel
