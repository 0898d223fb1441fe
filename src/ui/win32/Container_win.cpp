/*
 * Implements the container window class and the messages that containers and the wizard window
 * answer alike. Container::Handle first offers each message to HandleContainerMessage, which
 * paints the background and the form table's bevels and colours static controls. WM_COMMAND and
 * WM_NOTIFY left over are sent on to the top-level window; everything else goes to DefWindowProcA.
 */
#include "ui/win32/Container_win.h"

#include "ui/win32/CustomControl_win.h"
#include "ui/win32/Dpi_win.h"
#include "ui/win32/Gdi_win.h"

namespace varnel::win32 {

namespace {

void FillPixels(HDC dc, int x, int y, int width, int height, COLORREF colour) {
  Brush brush(CreateSolidBrush(colour));
  RECT rect{x, y, x + width, y + height};
  FillRect(dc, &rect, brush.Get());
}

// A one-pixel box: the top and left edges in one colour, then the bottom and
// right edges in the other, which win the corners they share.
void DrawBevelBox(HDC dc, int x, int y, int width, int height, bool raised) {
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF topLeft = raised ? light : shadow, bottomRight = raised ? shadow : light;
  FillPixels(dc, x, y, width, 1, topLeft);
  FillPixels(dc, x, y, 1, height, topLeft);
  FillPixels(dc, x, y + height - 1, width, 1, bottomRight);
  FillPixels(dc, x + width - 1, y, 1, height, bottomRight);
}

class Container {
 public:
  explicit Container(HWND window) noexcept : window_(window) {}

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // The form id comes from the window's own control id.
    if (HandleContainerMessage(window_, static_cast<ControlId>(GetDlgCtrlID(window_)), message, wParam, result))
      return result;
    switch (message) {
      case WM_COMMAND:
      // Commands from controls nested at any depth reach the wizard window, and its answer is
      // returned to the sender.
      case WM_NOTIFY: return SendMessageA(GetAncestor(window_, GA_ROOT), message, wParam, lParam);
    }
    return DefWindowProcA(window_, message, wParam, lParam);
  }

 private:
  HWND window_;
};

void PaintContainer(HDC dc, ControlId id, const RECT& client, int dpi) {
  // frmInstall never gets the black icon-frame look, whatever its row's kind.
  const bool iconFrame = id != ControlId::frmInstall && RowOf(id).kind == ControlKind::IconFrame;
  FillPixels(dc, 0, 0, client.right, client.bottom, iconFrame ? RGB(0, 0, 0) : GetSysColor(COLOR_BTNFACE));
  // An icon frame also gets a sunken edge around its black fill.
  if (iconFrame) DrawBevelBox(dc, 0, 0, client.right, client.bottom, false);
  for (const ControlRow& row : FormControls()) {
    if (row.parent != id) continue;
    // Only rows whose parent is this container are drawn, scaled to the DPI: at 144 DPI a row at x
    // 10, width 100 is drawn at 15, width 150.
    if (row.kind == ControlKind::RaisedBevel || row.kind == ControlKind::LoweredBevel)
      DrawBevelBox(dc, Scaled(row.x, dpi), Scaled(row.y, dpi), Scaled(row.width, dpi), Scaled(row.height, dpi),
                   row.kind == ControlKind::RaisedBevel);
  }
}

LRESULT ColourStaticControl(HDC dc) {
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  // A system colour brush is owned by the system, so returning it needs no deletion.
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

}  // namespace

void RegisterContainerClass(HINSTANCE instance) { RegisterControlClass<Container>(instance, kContainerClass); }

bool HandleContainerMessage(HWND window, ControlId id, UINT message, WPARAM wParam, LRESULT& result) {
  switch (message) {
    // Erasing is skipped because WM_PAINT fills the whole client area itself.
    case WM_ERASEBKGND: result = 1; return true;
    case WM_PAINT: {
      PaintScope paint(window);
      RECT client;
      GetClientRect(window, &client);
      PaintContainer(paint.Dc(), id, client, DpiOf(window));
      result = 0;
      return true;
    }
    case WM_CTLCOLORSTATIC:
    // For these messages wParam is the child control's device context.
    case WM_CTLCOLORBTN: result = ColourStaticControl(reinterpret_cast<HDC>(wParam)); return true;
  }
  return false;
}

}  // namespace varnel::win32
