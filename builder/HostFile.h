#pragma once
// Reading a whole file of the machine varnel runs on: the manifest, the
// pictures and texts it names, the stub, and the installers it inspects.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace varnel {

// Throws std::runtime_error "cannot read <file>" when it cannot be opened.
std::vector<uint8_t> ReadHostFile(const std::filesystem::path& file);

}  // namespace varnel
