/*
 * Builds and parses the f<N> value: "<a\b.txt><12>" splits into the path "a\b.txt" and the size
 * "12". When a value lacks either part, that field stays empty.
 */
#include "package/FileEntry.h"

namespace varnel {

std::string JoinFileEntry(std::string_view path, uint64_t size) {
  return "<" + std::string(path) + "><" + std::to_string(size) + ">";
}

FileEntry SplitFileEntry(std::string_view value) {
  FileEntry entry;
  const size_t close = value.find('>');
  if (close != std::string_view::npos && close > 1) entry.path = value.substr(1, close - 1);
  const size_t joint = value.find("><");
  if (joint != std::string_view::npos && joint + 2 < value.size())
    entry.sizeText = value.substr(joint + 2, value.size() - joint - 3);
  return entry;
}

}  // namespace varnel
