#include "ui/FolderList.h"

#include <algorithm>

#include "package/AsciiCase.h"

namespace varnel {

namespace {

// "C:\" and its like: the one form of a folder that keeps its final "\".
constexpr std::size_t kDriveRootLength = 3;

// The drive letter of a full path, upper case; 0 for a network path.
char DriveOf(std::string_view path) {
  if (path.size() < 2 || path[1] != ':' || !IsAsciiLetter(path[0])) return 0;
  return AsciiUpper(path[0]);
}

}  // namespace

FolderList::FolderList(Services& services, std::function<void()> changed)
    : services_(services), changed_(std::move(changed)), opened_(services.CurrentFolder()), started_(opened_) {
  if (Drive()) openedOnDrive_[Drive()] = opened_;
}

char FolderList::Drive() const { return DriveOf(opened_); }

void FolderList::Open(std::string_view path) {
  if (!Enter(path)) throw FolderOpenError(path);
}

bool FolderList::Enter(std::string_view path) {
  if (!services_.SetCurrentFolder(path)) return false;
  // The platform's form of the folder: full, and without a final "\" except
  // at a drive's root, whatever form the caller gave.
  std::string opened = services_.CurrentFolder();
  if (opened == opened_) return true;
  opened_ = std::move(opened);
  if (Drive()) openedOnDrive_[Drive()] = opened_;
  if (changed_) changed_();
  return true;
}

void FolderList::ChooseDrive(char letter) {
  letter = AsciiUpper(letter);
  const auto known = openedOnDrive_.find(letter);
  if (known != openedOnDrive_.end()) {
    if (Enter(known->second)) return;
    // Removed or locked since: kept, it would bar the drive for the rest of the session.
    openedOnDrive_.erase(known);
  }
  if (DriveOf(started_) == letter && Enter(started_)) return;
  Open(std::string{letter, ':', '\\'});
}

// The folder above, in the list's form; empty above a drive's root, and for
// a network path, which the list shows as a single row.
std::string FolderList::ParentOf(const std::string& folder) const {
  if (Drive() == 0) return {};
  std::string parent = services_.FolderPart(folder);
  if (parent.size() >= folder.size()) return {};
  if (parent.size() > kDriveRootLength && services_.EndsWithBackslash(parent)) parent.pop_back();
  return parent;
}

std::vector<FolderList::Row> FolderList::Rows() const {
  std::vector<std::string> chain;  // the opened folder up to its root
  for (std::string at = opened_; !at.empty(); at = ParentOf(at)) chain.push_back(at);
  std::reverse(chain.begin(), chain.end());

  std::vector<Row> rows;
  for (std::size_t depth = 0; depth < chain.size(); ++depth) {
    const std::string& path = chain[depth];
    rows.push_back(Row{path, depth == 0 ? path : services_.FileNamePart(path), static_cast<int>(depth),
                       depth + 1 == chain.size()});
  }

  const bool atRoot = services_.EndsWithBackslash(opened_);
  std::vector<std::string> names =
      services_.SubFolderNames(atRoot ? opened_.substr(0, opened_.size() - 1) : opened_);
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return AsciiLowerText(a) < AsciiLowerText(b); });
  for (const std::string& name : names)
    rows.push_back(Row{opened_ + (atRoot ? "" : "\\") + name, name, static_cast<int>(chain.size()), false});
  return rows;
}

}  // namespace varnel
