/*
 * Checks a relative path one "\"-separated component at a time and fails at the first component
 * that is not a plain name.
 */
#include "package/EntryPath.h"

namespace varnel {

namespace {

bool PlainName(std::string_view name) {
  if (name.find_first_of(":/") != std::string_view::npos) return false;
  // An empty name has no such character either, so both "a\\b" and "..\x" fail.
  return name.find_first_not_of(". ") != std::string_view::npos;
}

}  // namespace

bool StaysInsideFolder(std::string_view relativePath) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = relativePath.find('\\', start);
    if (!PlainName(relativePath.substr(start, end == std::string_view::npos ? end : end - start))) return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

}  // namespace varnel
