#pragma once
// The pictures of the image buttons, drawn by code: a shaded tile with a black
// symbol, 32 x 32 pixels, whose bottom-left pixel is transparent and takes
// the button's face colour.

#include <cstdint>

#include "package/Bitmap.h"

namespace varnel {

inline constexpr int kButtonImageSize = 32;
inline constexpr int kButtonImageCount = 4;

struct Rgb {
  uint8_t red, green, blue;
};

// 0: grey tile, right arrow; 1: blue tile, right arrow; 2: grey tile, X in a
// rounded square; 3: blue tile, check mark. Throws std::out_of_range otherwise.
Bitmap ButtonImage(int index, Rgb face);

// The look of a disabled button: the symbol embossed in shadow grey with a
// white highlight, on the face colour.
Bitmap GreyedButtonImage(int index, Rgb face);

}  // namespace varnel
