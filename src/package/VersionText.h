#pragma once
// A product version as a package carries it for the list of programs:
// "2", "2.1" up to "2.1.0.7", each number of at most 9 digits. varnel refuses
// any other; the stub reads it again, since a package may be made by other
// means.

#include <cstdint>
#include <string_view>
#include <vector>

namespace varnel {

// The numbers of the version; none when the text is no such version.
std::vector<uint32_t> VersionNumbers(std::string_view version);

}  // namespace varnel
