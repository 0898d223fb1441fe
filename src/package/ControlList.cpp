/*
 * Splits each line at its first "=" into key and value, and indexes the keys, folded to lower
 * case, to their line numbers once, so that Value is a single hash look-up.
 */
#include "package/ControlList.h"

#include <utility>

#include "package/AsciiCase.h"

namespace varnel {

ControlList::ControlList(std::vector<std::string> lines) : lines_(std::move(lines)) {
  firstLineOfKey_.reserve(lines_.size());
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::size_t equals = lines_[i].find('=');
    if (equals == std::string::npos) continue;
    // emplace keeps the line already there: the first line with a key wins.
    firstLineOfKey_.emplace(AsciiLowerText(std::string_view(lines_[i]).substr(0, equals)), i);
  }
}

std::string ControlList::Value(std::string_view key) const {
  const auto found = firstLineOfKey_.find(AsciiLowerText(key));
  if (found == firstLineOfKey_.end()) return {};
  const std::string& line = lines_[found->second];
  // Only lines with "=" are indexed, so this find always succeeds: "Splash=1234" gives "1234".
  return line.substr(line.find('=') + 1);
}

}  // namespace varnel
