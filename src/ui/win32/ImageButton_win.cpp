/*
 * Implements the flat button as a window class whose ImageButton state object lives behind each
 * window. Handle keeps three flags: hover_ (mouse over), pressed_ (left button held with capture)
 * and tracking_ (a leave notice requested). Every change to these flags invalidates the window,
 * and Paint draws from them: a frame only while hovered, sunk and shifted one pixel while pressed,
 * then the image for the enabled state and any caption.
 */
#include "ui/win32/ImageButton_win.h"

#include <string>

#include <oleacc.h>

#include "ui/ButtonArt.h"
#include "ui/win32/Accessible_win.h"
#include "ui/win32/CustomControl_win.h"
#include "ui/win32/Gdi_win.h"

namespace varnel::win32 {

namespace {

class ImageButton {
 public:
  explicit ImageButton(HWND window) noexcept : window_(window) {}

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      // Paint fills the whole client area itself, so erasing first would only flicker.
      case WM_ERASEBKGND: return 1;
      case WM_PAINT: Paint(); return 0;
      // The font is only borrowed; it must outlive the button.
      case WM_SETFONT: font_ = reinterpret_cast<HFONT>(wParam); return 0;
      case WM_ENABLE:
        // Disabling drops any hover or press state, so a re-enabled button starts flat.
        if (!wParam) pressed_ = hover_ = false;
        Redraw();
        return 0;
      case WM_SETTEXT: {
        // The default handler stores the text first, so the redraw and later GetWindowTextA see
        // the new caption.
        const LRESULT result = DefWindowProcA(window_, message, wParam, lParam);
        Redraw();
        return result;
      }
      case WM_MOUSEMOVE: TrackHover(PointInside(lParam)); return 0;
      case WM_MOUSELEAVE:
        hover_ = false;
        tracking_ = false;
        Redraw();
        return 0;
      case WM_LBUTTONDOWN:
        SetCapture(window_);
        pressed_ = true;
        Redraw();
        return 0;
      case WM_LBUTTONUP:
        // Without the capture, no press began here, and the release is ignored.
        if (GetCapture() == window_) {
          // Releasing the capture sends WM_CAPTURECHANGED, which already clears pressed_; the
          // position is judged only after that.
          ReleaseCapture();
          const bool inside = PointInside(lParam);
          pressed_ = false;
          Redraw();
          // The parent's handler runs after the button's state is settled.
          if (inside) Click();
        }
        return 0;
      // Capture taken away elsewhere ends the press without a click.
      case WM_CAPTURECHANGED:
        pressed_ = false;
        Redraw();
        return 0;
      case BM_CLICK:
        if (IsWindowEnabled(window_)) Click();
        return 0;
      // A reader names the button by its hint; the text is the caption of
      // a text button, which it names as well.
      case WM_GETOBJECT: {
        char caption[64];
        // Captions longer than 63 characters are cut for the reader's name.
        const int length = GetWindowTextA(window_, caption, sizeof(caption));
        return AnswerGetObject(window_, wParam, lParam,
                               {ROLE_SYSTEM_PUSHBUTTON, length > 0 ? std::string(caption, length) : hint_, true},
                               nullptr);
      }
    }
    return DefWindowProcA(window_, message, wParam, lParam);
  }

  void SetHint(const char* hint) { hint_ = hint; }

  void SetImages(HBITMAP normal, HBITMAP greyed) {
    normal_ = normal;
    greyed_ = greyed;
    Redraw();
  }

 private:
  bool PointInside(LPARAM lParam) const {
    RECT client;
    GetClientRect(window_, &client);
    // The coordinates go through short because they are negative left of or above the button while
    // it holds the capture.
    POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    return PtInRect(&client, point);
  }

  void TrackHover(bool inside) {
    if (!tracking_) {
      // TME_LEAVE asks for a single WM_MOUSELEAVE, so tracking_ stops a new request on every move
      // until that notice arrives.
      TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window_, 0};
      tracking_ = TrackMouseEvent(&track);
    }
    // While the button is pressed and the mouse moves out, hover_ goes false and the sunk frame
    // disappears until the mouse returns.
    if (hover_ != inside) {
      hover_ = inside;
      Redraw();
    }
  }

  void Click() {
    SendMessageA(GetParent(window_), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window_), BN_CLICKED),
                 reinterpret_cast<LPARAM>(window_));
  }

  void Redraw() { InvalidateRect(window_, nullptr, FALSE); }

  void Paint() {
    PaintScope paint(window_);
    HDC dc = paint.Dc();
    RECT client;
    GetClientRect(window_, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const bool enabled = IsWindowEnabled(window_);
    if (enabled && hover_) DrawEdge(dc, &client, pressed_ ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    // For example, in a 40-pixel client a 32-pixel image starts at 4, or at 5 while pressed.
    const int shift = enabled && hover_ && pressed_ ? 1 : 0;
    BITMAP size{};
    // A null image, or one GetObjectA cannot describe, draws nothing, and the caption alone
    // remains.
    if (HBITMAP image = enabled ? normal_ : greyed_; image && GetObjectA(image, sizeof(size), &size)) {
      MemoryDc source(dc, image);
      const int left = (client.right - size.bmWidth) / 2 + shift;
      const int top = (client.bottom - size.bmHeight) / 2 + shift;
      BitBlt(dc, left, top, size.bmWidth, size.bmHeight, source.Dc(), 0, 0, SRCCOPY);
    }
    char caption[64];
    const int length = GetWindowTextA(window_, caption, sizeof(caption));
    if (length > 0) {
      // The Selection puts back the DC's previous font when the block ends.
      Selection font(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
      RECT text = client;
      OffsetRect(&text, shift, shift);
      DrawTextA(dc, caption, length, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
  }

  HWND window_;
  HFONT font_ = nullptr;
  std::string hint_;
  // Neither bitmap is owned here; SetButtonImages' caller keeps them.
  HBITMAP normal_ = nullptr;
  HBITMAP greyed_ = nullptr;
  bool hover_ = false;
  bool pressed_ = false;
  bool tracking_ = false;
};

}  // namespace

void RegisterImageButtonClass(HINSTANCE instance) {
  RegisterControlClass<ImageButton>(instance, kImageButtonClass);
}

void SetButtonHint(HWND button, const char* hint) {
  if (ImageButton* control = ControlOf<ImageButton>(button)) control->SetHint(hint);
}

void SetButtonImages(HWND button, HBITMAP normal, HBITMAP greyed) {
  if (ImageButton* control = ControlOf<ImageButton>(button)) control->SetImages(normal, greyed);
}

}  // namespace varnel::win32
