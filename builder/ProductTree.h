#pragma once
// The product folder as the package will carry it: every regular file below
// it, in a fixed order, with Windows-style relative paths in the package's
// code page.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "CodePage.h"

namespace varnel {

struct ProductFile {
  std::string path;  // relative, "\"-separated, in the code page, as written into the file entry
  std::filesystem::path source;
  uint64_t size = 0;
};

// Sorted by path so the same folder always gives the same package. Throws
// std::runtime_error naming the file when the end user's Windows could not
// create it as packed: a name Windows refuses, a character the code page
// lacks, two paths Windows takes for one, a path too long for any
// installation folder. Paths that leave little room for the installation
// folder are reported on `warnings`, one line each.
std::vector<ProductFile> ListProduct(const std::filesystem::path& folder, const CodePage& codePage,
                                     std::ostream& warnings);

}  // namespace varnel
