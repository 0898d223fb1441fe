#pragma once
// The control block as text lines. Line 0 is the start marker followed by
// whatever preceded the first line end; the last line holds the end marker.

#include <string>
#include <string_view>
#include <vector>

namespace varnel {

class ControlList {
 public:
  std::vector<std::string> lines;

  // The text after the first "=" of the first line whose text before that "="
  // equals key, letter case aside. Nothing is trimmed; absent keys give "".
  std::string Value(std::string_view key) const;
};

}  // namespace varnel
