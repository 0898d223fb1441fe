/*
 * Splits a dotted version into its numbers, refusing the whole text at the first bad part.
 */
#include "package/VersionText.h"

namespace varnel {

std::vector<uint32_t> VersionNumbers(std::string_view version) {
  constexpr std::size_t kMostParts = 4;
  std::vector<uint32_t> numbers;
  for (std::string_view rest = version;;) {
    const std::string_view part = rest.substr(0, rest.find('.'));
    // Nine digits never overflow 32 bits; an empty part ("2.", "") or a fifth part empties the
    // result.
    if (part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string_view::npos ||
        numbers.size() == kMostParts)
      return {};
    uint32_t number = 0;
    for (const char digit : part) number = number * 10 + static_cast<uint32_t>(digit - '0');
    numbers.push_back(number);
    if (part.size() == rest.size()) return numbers;
    rest.remove_prefix(part.size() + 1);
  }
}

}  // namespace varnel
