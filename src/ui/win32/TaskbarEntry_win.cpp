/*
 * Implements the invisible task-bar owner window and its procedure. Create registers the class and
 * makes the window; RouteCloseTo stores the wizard's handle in GWLP_USERDATA. TaskbarProc uses
 * that handle to forward a close request and, on activation, hands the focus to the last active
 * popup it owns.
 */
#include "ui/win32/TaskbarEntry_win.h"

#include "ui/win32/Callback_win.h"

namespace varnel::win32 {

namespace {

constexpr const char* kTaskbarClass = "VarnelTaskbarEntry";

LRESULT CALLBACK TaskbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Shielded<LRESULT>(0, [&]() -> LRESULT {
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) {
      // GetLastActivePopup returns the window itself when it owns no active popup, which leaves
      // nothing to forward.
      HWND popup = GetLastActivePopup(window);
      // A disabled popup, such as the wizard behind an open box, is not brought forward.
      if (popup != window && IsWindowEnabled(popup)) SetForegroundWindow(popup);
      return 0;
    }
    if (message == WM_CLOSE) {
      if (HWND wizard = reinterpret_cast<HWND>(GetWindowLongPtrA(window, GWLP_USERDATA)); IsWindow(wizard))
        SendMessageA(wizard, WM_CLOSE, 0, 0);
      // Not handing WM_CLOSE on to DefWindowProcA keeps the entry, and the wizard it owns, from
      // being destroyed.
      return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  });
}

}  // namespace

TaskbarEntry::~TaskbarEntry() {
  if (window_) DestroyWindow(window_);
}

HWND TaskbarEntry::Create(HINSTANCE instance, const char* title, HICON icon) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = TaskbarProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = icon;
  windowClass.lpszClassName = kTaskbarClass;
  RegisterClassExA(&windowClass);
  // WS_EX_APPWINDOW gives the window its task-bar button even though it is never seen; the zero
  // size keeps it invisible.
  window_ = CreateWindowExA(WS_EX_APPWINDOW, kTaskbarClass, title, WS_POPUP, GetSystemMetrics(SM_CXSCREEN) / 2,
                            GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr, instance, nullptr);
  return window_;
}

void TaskbarEntry::RouteCloseTo(HWND wizard) {
  if (window_) SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(wizard));
}

void TaskbarEntry::Show() {
  // SW_SHOWNOACTIVATE puts the button on the task bar without taking activation from the wizard.
  if (window_) ShowWindow(window_, SW_SHOWNOACTIVATE);
}

}  // namespace varnel::win32
