#include "ui/win32/Dpi_win.h"

#include "ui/win32/User32Function_win.h"

namespace varnel::win32 {

// GetDpiForWindow is looked up: Windows before 10 (1607) does not have it.
int DpiOf(HWND window) {
  using GetDpi = UINT(WINAPI*)(HWND);
  static const auto getDpi = User32Function<GetDpi>("GetDpiForWindow");
  if (getDpi && window)
    if (const UINT dpi = getDpi(window)) return static_cast<int>(dpi);
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : kDesignDpi;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kDesignDpi;
}

}  // namespace varnel::win32
