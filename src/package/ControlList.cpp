#include "package/ControlList.h"

#include "package/AsciiCase.h"

namespace varnel {

std::string ControlList::Value(std::string_view key) const {
  for (const std::string& line : lines) {
    size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    if (EqualsIgnoringCase(std::string_view(line).substr(0, equals), key)) return line.substr(equals + 1);
  }
  return {};
}

}  // namespace varnel
