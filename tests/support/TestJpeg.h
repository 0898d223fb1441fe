#pragma once

#include <cstdint>
#include <vector>

namespace varnel::test {

// A small colour-gradient JPEG made with libjpeg (hue sets the blue), so tests and the sample
// product need no binary picture files.
std::vector<uint8_t> MakeTestJpeg(int width, int height, uint8_t hue = 0);

}  // namespace varnel::test
