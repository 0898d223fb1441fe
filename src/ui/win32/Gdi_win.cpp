/*
 * Turns a Bitmap into a GDI bitmap. MakeDib copies the picture into a 24-bit, top-down DIB
 * section. MakeScaledDib starts from that copy and, when another square size is asked for,
 * stretches it into a screen-compatible bitmap. Both return owning handles, and a null handle when
 * the first copy fails.
 */
#include "ui/win32/Gdi_win.h"

#include <cstring>
#include <utility>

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
  // The copy relies on Stride() matching the DIB's row length, which for 24 bits is 3 x width
  // rounded up to a multiple of 4 (width 10 gives 32 bytes).
  std::memcpy(bits, picture.pixels.data(), static_cast<size_t>(picture.Stride()) * picture.height);
  return BitmapHandle(bitmap);
}

BitmapHandle MakeScaledDib(const Bitmap& picture, int size) {
  BitmapHandle own = MakeDib(picture);
  // A picture that is not square is always stretched, since both sides must already equal size.
  if (!own.Get() || (size == picture.width && size == picture.height)) return own;
  HDC screen = GetDC(nullptr);
  if (!screen) return own;
  BitmapHandle scaled(CreateCompatibleBitmap(screen, size, size));
  if (scaled.Get()) {
    MemoryDc source(screen, own.Get()), target(screen, scaled.Get());
    SetStretchBltMode(target.Dc(), HALFTONE);
    // The brush origin is reset after choosing HALFTONE, as that mode requires.
    SetBrushOrgEx(target.Dc(), 0, 0, nullptr);
    StretchBlt(target.Dc(), 0, 0, size, size, source.Dc(), 0, 0, picture.width, picture.height, SRCCOPY);
  }
  ReleaseDC(nullptr, screen);
  // When the stretch worked, the unscaled copy is deleted on return; otherwise it is what the
  // caller gets.
  return scaled.Get() ? std::move(scaled) : std::move(own);
}

}  // namespace varnel::win32
