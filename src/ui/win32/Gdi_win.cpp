#include "ui/win32/Gdi_win.h"

#include <cstring>

namespace varnel::win32 {

BitmapHandle MakeDib(const Bitmap& picture) {
  if (picture.Empty()) return {};
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -picture.height;  // top-down rows, as the picture holds them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return {};
  std::memcpy(bits, picture.pixels.data(), static_cast<size_t>(picture.Stride()) * picture.height);
  return BitmapHandle(bitmap);
}

}  // namespace varnel::win32
