#pragma once
// The product folder as the package will carry it: every regular file below
// it, in a fixed order, with Windows-style relative paths.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace varnel {

struct ProductFile {
  std::string path;  // relative, "\"-separated, as written into the file entry
  std::filesystem::path source;
  uint64_t size = 0;
};

// Sorted by path so the same folder always gives the same package.
// Throws std::runtime_error for a name the package cannot carry.
std::vector<ProductFile> ListProduct(const std::filesystem::path& folder);

}  // namespace varnel
