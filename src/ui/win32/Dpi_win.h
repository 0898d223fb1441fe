#pragma once
// The window is laid out in pixels at 96 DPI and scaled by DPI / 96 on
// denser screens: at 96 DPI every length is the design's own. The program
// declares itself DPI-aware (per monitor where Windows can, the system's
// DPI elsewhere) in its manifest, so Windows does not stretch it as a
// bitmap.

#include <windows.h>

namespace varnel::win32 {

inline constexpr int kDesignDpi = 96;

// The DPI the window is shown at: its monitor's, or the system's where
// Windows has no DPI per window.
int DpiOf(HWND window);

// A length of the design scaled to the DPI; lengths of one pixel stay at
// least one.
inline int Scaled(int length, int dpi) {
  const int scaled = MulDiv(length, dpi, kDesignDpi);
  return length > 0 && scaled < 1 ? 1 : scaled;
}

}  // namespace varnel::win32
