#include "ProductTree.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace fs = std::filesystem;

namespace varnel {
namespace {

// A file entry ends its path at the first ">", and the control block drops
// control bytes; "\" is the Windows separator and cannot be part of a name.
void CheckName(const fs::path& relative) {
  for (const fs::path& part : relative) {
    for (unsigned char c : part.string()) {
      if (c == '>' || c == '\\' || c < 32)
        throw std::runtime_error("cannot package \"" + relative.string() + "\": its name contains \">\", \"\\\" or a control character");
    }
  }
}

}  // namespace

std::vector<ProductFile> ListProduct(const fs::path& folder) {
  std::vector<ProductFile> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), folder);
    CheckName(relative);
    std::string path;
    for (const fs::path& part : relative) path += (path.empty() ? "" : "\\") + part.string();
    const uint64_t size = entry.file_size();
    if (size > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
      throw std::runtime_error("cannot package \"" + relative.string() + "\": files are limited to 2 GiB - 1 byte");
    files.push_back({path, entry.path(), size});
  }
  std::sort(files.begin(), files.end(), [](const ProductFile& a, const ProductFile& b) { return a.path < b.path; });
  return files;
}

}  // namespace varnel
