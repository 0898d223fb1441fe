#pragma once
// The thin wrapper behind the window's own control classes: one static window
// procedure creates the control's object when the window is created, keeps
// it with the window, forwards every message to its Handle member and
// deletes it when the window goes. Whatever a Handle member throws stops at
// the procedure, which then answers 0; the object is deleted all the same.
//
// A handle outlives its window, and Windows may give it to another window
// later: ControlOf looks an object up only through a live window of the
// control's own class, and gives nullptr for anything else.

#include <windows.h>

#include <new>
#include <type_traits>

#include "ui/win32/Callback_win.h"

namespace varnel::win32 {

template <class Control>
ATOM& ClassAtom() {
  static ATOM atom = 0;
  return atom;
}

template <class Control>
Control* StoredControl(HWND window) {
  return reinterpret_cast<Control*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// nullptr when the window is gone or is not one of this class.
template <class Control>
Control* ControlOf(HWND window) {
  const ATOM atom = ClassAtom<Control>();
  if (!window || !atom || static_cast<ATOM>(GetClassLongPtrA(window, GCW_ATOM)) != atom) return nullptr;
  return StoredControl<Control>(window);
}

template <class Control>
LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  static_assert(std::is_nothrow_constructible_v<Control, HWND>,
                "a control is made inside its window procedure, where nothing may throw");
  Control* control = StoredControl<Control>(window);
  if (message == WM_NCCREATE) {
    control = new (std::nothrow) Control(window);
    if (!control) return FALSE;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
  }
  if (!control) return DefWindowProcA(window, message, wParam, lParam);
  const LRESULT result = Shielded<LRESULT>(0, [&] { return control->Handle(message, wParam, lParam); });
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    delete control;
  }
  return result;
}

template <class Control>
void RegisterControlClass(HINSTANCE instance, const char* className) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = ControlProc<Control>;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.lpszClassName = className;
  // Registered once per process; a second call fails and keeps the first atom.
  if (const ATOM atom = RegisterClassExA(&windowClass)) ClassAtom<Control>() = atom;
}

}  // namespace varnel::win32
