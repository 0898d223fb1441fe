#pragma once

#include <cstdint>
#include <span>

#include "package/Bitmap.h"

namespace varnel {

// The largest JPEG file taken as a picture: far beyond any splash or product
// picture, and small enough that a forged block size cannot make start-up
// inflate gigabytes into memory.
inline constexpr int64_t kMaxJpegBytes = 16 * 1024 * 1024;

// Throws std::runtime_error when a JPEG file of size bytes is beyond
// kMaxJpegBytes; called with a block's declared size before it is inflated.
void RefuseOversizedJpeg(int64_t size);

// Decodes a JPEG file held in memory: colour, grayscale, and the CMYK and
// YCCK pictures print tools write, plain or in Adobe's inverted form. Throws
// std::runtime_error on a header or data that cannot be read, and on files
// and pictures too large to be a splash image.
Bitmap DecodeJpeg(std::span<const uint8_t> jpeg);

}  // namespace varnel
