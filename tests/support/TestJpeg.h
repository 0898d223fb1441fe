#pragma once

#include <cstdint>
#include <vector>

namespace varnel::test {

// How MakeTestJpeg stores its gradient.
enum class JpegLayout {
  Baseline,     // one scan of subsampled YCbCr, as most tools write it
  Progressive,  // the same picture in successive scans
  Gray,         // one channel: the gradient's luminance
};

// A small colour-gradient JPEG made with libjpeg, so tests and the sample
// product need no binary picture files: red rises from left to right, green
// from top to bottom, blue is 255 - hue.
std::vector<uint8_t> MakeTestJpeg(int width, int height, uint8_t hue = 0, JpegLayout layout = JpegLayout::Baseline);

// Ink amounts of a four-channel print picture, 0 (none) to 255 (full).
struct Ink {
  uint8_t c, m, y, k;
};

// How print tools store the four channels.
enum class InkForm {
  Cmyk,       // the ink amounts as they are, no Adobe marker
  AdobeCmyk,  // inverted (255 = no ink) behind an Adobe marker, as Photoshop writes them
  AdobeYcck,  // inverted, then colour-transformed to YCCK, behind an Adobe marker
};

// A picture of one ink colour in the given form.
std::vector<uint8_t> MakeInkJpeg(int width, int height, Ink ink, InkForm form);

}  // namespace varnel::test
