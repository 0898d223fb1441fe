/*
 * Implements the picture control as a window class backed by a Picture state object. SetBitmap
 * keeps an owned DIB copy of the picture and its size, and SetMode stores the stretch flag and
 * background colour. Paint always fills the background first, then draws the DIB stretched, scaled
 * to the DPI, or at its own size.
 */
#include "ui/win32/Picture_win.h"

#include "ui/win32/CustomControl_win.h"
#include "ui/win32/Dpi_win.h"
#include "ui/win32/Gdi_win.h"

namespace varnel::win32 {

namespace {

class Picture {
 public:
  explicit Picture(HWND window) noexcept : window_(window) {}

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_ERASEBKGND: return 1;
      case WM_PAINT: Paint(); return 0;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
  }

  // This does not repaint; it takes effect at the next WM_PAINT.
  void SetMode(bool stretch, COLORREF background) {
    stretch_ = stretch;
    background_ = background;
  }

  void SetBitmap(const Bitmap& bitmap) {
    // An empty bitmap gives a null DIB, and Paint then shows only the background.
    dib_ = MakeDib(bitmap);
    width_ = bitmap.width;
    height_ = bitmap.height;
    InvalidateRect(window_, nullptr, FALSE);
  }

 private:
  void Paint() {
    PaintScope paint(window_);
    RECT client;
    GetClientRect(window_, &client);
    // The brush is made for each paint and deleted when Paint returns.
    Brush background(CreateSolidBrush(background_));
    FillRect(paint.Dc(), &client, background.Get());
    if (!dib_.Get()) return;
    MemoryDc source(paint.Dc(), dib_.Get());
    if (stretch_) {
      SetStretchBltMode(paint.Dc(), HALFTONE);
      SetBrushOrgEx(paint.Dc(), 0, 0, nullptr);
      StretchBlt(paint.Dc(), 0, 0, client.right, client.bottom, source.Dc(), 0, 0, width_, height_, SRCCOPY);
    } else if (const int dpi = DpiOf(window_); dpi != kDesignDpi) {
      SetStretchBltMode(paint.Dc(), HALFTONE);
      SetBrushOrgEx(paint.Dc(), 0, 0, nullptr);
      StretchBlt(paint.Dc(), 0, 0, Scaled(width_, dpi), Scaled(height_, dpi), source.Dc(), 0, 0, width_, height_,
                 SRCCOPY);
    } else {
      // Parts beyond the client area are clipped by the paint DC.
      BitBlt(paint.Dc(), 0, 0, width_, height_, source.Dc(), 0, 0, SRCCOPY);
    }
  }

  HWND window_;
  bool stretch_ = false;
  // The button face, until SetMode gives another colour.
  COLORREF background_ = GetSysColor(COLOR_BTNFACE);
  BitmapHandle dib_;
  int width_ = 0, height_ = 0;
};

}  // namespace

void RegisterPictureClass(HINSTANCE instance) { RegisterControlClass<Picture>(instance, kPictureClass); }

void SetPictureMode(HWND picture, bool stretch, COLORREF background) {
  if (Picture* control = ControlOf<Picture>(picture)) control->SetMode(stretch, background);
}

void SetPictureBitmap(HWND picture, const Bitmap& bitmap) {
  if (Picture* control = ControlOf<Picture>(picture)) control->SetBitmap(bitmap);
}

}  // namespace varnel::win32
