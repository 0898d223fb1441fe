#pragma once

#include <cstdint>
#include <vector>

namespace varnel {

// A decoded picture: 24-bit BGR, top-down rows, each row padded to 4 bytes,
// which is the layout a Windows DIB section takes as it is.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  int Stride() const { return (width * 3 + 3) & ~3; }
  bool Empty() const { return width == 0 || height == 0; }
};

}  // namespace varnel
