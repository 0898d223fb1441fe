/*
 * A vertical gauge that fills from the bottom in proportion to GaugePercent of progress over
 * maximum, with GaugeText centred over it. SetGaugeMax and SetGaugeProgress find the control
 * through its window and change one field. They repaint at once and raise a value-change event
 * only when the percentage shown changes. Screen readers see it as a progress bar whose value is
 * ShownText.
 */
#include "ui/win32/Gauge_win.h"

#include <algorithm>
#include <string>

#include <oleacc.h>

#include "ui/GaugeText.h"
#include "ui/win32/Accessible_win.h"
#include "ui/win32/CustomControl_win.h"
#include "ui/win32/Gdi_win.h"

namespace varnel::win32 {

namespace {

constexpr COLORREF kBarColour = RGB(51, 160, 226);

class Gauge {
 public:
  explicit Gauge(HWND window) noexcept : window_(window) {}

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      // Paint covers every pixel, so erasing is skipped.
      case WM_ERASEBKGND: return 1;
      case WM_PAINT: Paint(); return 0;
      case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        return 0;
      // A progress bar with no name and no action; ShownText answers the reader's value query.
      case WM_GETOBJECT: return AnswerGetObject(window_, wParam, lParam, {ROLE_SYSTEM_PROGRESSBAR, "", false}, ShownText);
    }
    return DefWindowProcA(window_, message, wParam, lParam);
  }

  void SetMax(int maximum) { Update(maximum_, maximum); }
  void SetProgress(int progress) { Update(progress_, progress); }

  // What a screen reader reads as the value: the percentage shown.
  static std::string ShownText(HWND window);

 private:
  // Drawn at once, since a run may not pump messages for a while, but only
  // when what it shows changes: an installation of thousands of small files
  // moves the value thousands of times and the percentage a hundred.
  void Update(int& field, int value) {
    // The percentage before the change; if the new field leaves it equal, nothing is drawn or
    // announced.
    const int shown = GaugePercent(progress_, maximum_);
    field = value;
    if (GaugePercent(progress_, maximum_) == shown) return;
    InvalidateRect(window_, nullptr, FALSE);
    UpdateWindow(window_);
    // Tells screen readers the value they would read has changed.
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window_, OBJID_CLIENT, CHILDID_SELF);
  }

  void Paint() {
    PaintScope paint(window_);
    HDC dc = paint.Dc();
    RECT client;
    GetClientRect(window_, &client);
    FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT inside{1, 1, client.right - 1, client.bottom - 1};
    FillRect(dc, &inside, GetSysColorBrush(COLOR_BTNFACE));
    const int percent = GaugePercent(progress_, maximum_);
    // Integer arithmetic: 50 percent of a 98-pixel inside gives 49 pixels, filled upward from the
    // bottom edge.
    const int filled = (inside.bottom - inside.top) * percent / 100;
    RECT bar{inside.left, inside.bottom - filled, inside.right, inside.bottom};
    Brush barBrush(CreateSolidBrush(kBarColour));
    FillRect(dc, &bar, barBrush.Get());
    const std::string text = GaugeText(progress_, maximum_);
    // The font from WM_SETFONT, or the default GUI font before one arrives.
    Selection font(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &inside, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }

  HWND window_;
  HFONT font_ = nullptr;
  int maximum_ = 100;
  int progress_ = 0;
};

std::string Gauge::ShownText(HWND window) {
  const Gauge* gauge = ControlOf<Gauge>(window);
  // A window that is gone or of another class gives empty text.
  return gauge ? GaugeText(gauge->progress_, gauge->maximum_) : std::string();
}

}  // namespace

void RegisterGaugeClass(HINSTANCE instance) { RegisterControlClass<Gauge>(instance, kGaugeClass); }
void SetGaugeMax(HWND gauge, int maximum) {
  // A window that is not a live gauge is ignored.
  if (Gauge* control = ControlOf<Gauge>(gauge)) control->SetMax(maximum);
}
void SetGaugeProgress(HWND gauge, int progress) {
  if (Gauge* control = ControlOf<Gauge>(gauge)) control->SetProgress(progress);
}

}  // namespace varnel::win32
