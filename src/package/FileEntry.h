#pragma once
// A file entry: the value of the key f<N>, "<" path "><" size ">". The builder
// joins it and the stub splits it here, so the two forms cannot drift apart.

#include <cstdint>
#include <string>
#include <string_view>

namespace varnel {

struct FileEntry {
  std::string path;
  std::string sizeText;
};

// The entry for a file at path (relative, "\"-separated, without ">") of
// size bytes.
std::string JoinFileEntry(std::string_view path, uint64_t size);

// Split as the stub has always split it: the path from the second character
// to the first ">", the size from after the first "><" to the last character,
// which is not examined.
FileEntry SplitFileEntry(std::string_view value);

}  // namespace varnel
