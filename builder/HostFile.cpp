/*
 * Reads a whole file into memory as raw bytes, and throws when it cannot be opened.
 */
#include "HostFile.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace varnel {

std::vector<uint8_t> ReadHostFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace varnel
