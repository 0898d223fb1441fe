#pragma once
// What a screen reader learns of the window's own controls, whose classes
// Windows does not know: the system's standard object for the control
// answers everything it can (place, navigation, hit tests), and a thin
// wrapper gives the role, the name, the state and, for a gauge, the value.
//
// The wrapper may outlive the control (a reader holds it as long as it
// likes): it keeps copies and the window's handle, never the control's object.

#include <windows.h>

#include <string>

namespace varnel::win32 {

struct AccessibleFace {
  LONG role;         // ROLE_SYSTEM_...
  std::string name;  // in the ANSI code page
  bool pressable;    // a button: "Press" is its default action
};

// The answer to WM_GETOBJECT: the wrapper for the client object, 0 (let
// Windows answer) for any other object or when it cannot be made. `value`
// reads the control's value when asked; nullptr for none.
LRESULT AnswerGetObject(HWND window, WPARAM wParam, LPARAM lParam, const AccessibleFace& face,
                        std::string (*value)(HWND window));

}  // namespace varnel::win32
