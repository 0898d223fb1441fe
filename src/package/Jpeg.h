#pragma once

#include <cstdint>
#include <span>

#include "package/Bitmap.h"

namespace varnel {

// Decodes a JPEG file held in memory. Throws std::runtime_error on a header or
// data that cannot be read, and on pictures too large to be a splash image.
Bitmap DecodeJpeg(std::span<const uint8_t> jpeg);

}  // namespace varnel
