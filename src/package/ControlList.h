#pragma once
// The control block as text lines. Line 0 is the start marker followed by
// whatever preceded the first line end; the last line holds the end marker.
//
// The keys are indexed once, when the list is made: a package carries one
// line per file, and the installation looks up every file's key, so a scan
// per look-up would grow with the square of the number of files.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace varnel {

class ControlList {
 public:
  ControlList() = default;
  explicit ControlList(std::vector<std::string> lines);

  const std::vector<std::string>& Lines() const { return lines_; }

  // The text after the first "=" of the first line whose text before that "="
  // equals key, letter case aside. Nothing is trimmed; absent keys give "".
  std::string Value(std::string_view key) const;

 private:
  std::vector<std::string> lines_;
  // Each key, ASCII letters folded to lower case, and the first line that has it.
  std::unordered_map<std::string, std::size_t> firstLineOfKey_;
};

}  // namespace varnel
