#pragma once
// The two ways the installation run turns bytes into files: a product file
// inflated from its block, and the uninstaller copied raw from the front of
// the running executable.

#include <cstdint>
#include <functional>
#include <string_view>

#include "package/PayloadImage.h"
#include "system/Services.h"

namespace varnel {

// Told how many bytes of the file are written so far: at least every
// kProgressStep bytes while a file is written, and once at its end. A large
// file keeps the window alive through it.
using WriteProgress = std::function<void(int64_t written)>;
inline constexpr int64_t kProgressStep = int64_t{32} << 20;

// Creates the file anew (an existing one is replaced) and inflates the block
// at the image position into it: exactly `size` bytes, so a size of 0 gives
// an empty file. The file is closed on every way out; a failure to create it
// or a damaged block is raised after that, and what was written stays.
bool ExtractFileBlock(Services& services, PayloadImage& image, std::string_view path, int32_t size,
                      const WriteProgress& progress);

// Creates the file anew and copies the first `size` bytes of `source` into it,
// reading only those. The copy leaves a signed installer's certificate table
// behind, so the executable header's entry for it is dropped: the copy is a
// well-formed unsigned program, its bytes otherwise the source's. Any failure
// (the file not creatable, the source shorter, a write refused) gives false;
// nothing is raised.
bool CopyRawToFile(Services& services, File& source, std::string_view path, int64_t size,
                   const WriteProgress& progress) noexcept;

}  // namespace varnel
