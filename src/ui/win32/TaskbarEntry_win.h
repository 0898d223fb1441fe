#pragma once

#include <windows.h>

namespace varnel::win32 {

// The program's task-bar button, titled with the application title rather
// than the wizard's caption: an invisible, zero-sized window that owns the
// wizard (owned windows get no button of their own) and hands activation on
// to whichever of its windows was last active.
class TaskbarEntry {
 public:
  TaskbarEntry() = default;
  ~TaskbarEntry();
  TaskbarEntry(const TaskbarEntry&) = delete;
  TaskbarEntry& operator=(const TaskbarEntry&) = delete;

  // Returns the owner for the wizard, or null when it cannot be made (the
  // wizard then keeps a button of its own).
  HWND Create(HINSTANCE instance, const char* title, HICON icon);
  void Show();
  // The task bar's Close goes to the wizard as its own close request;
  // handled by default it would destroy the entry and the wizard it owns.
  void RouteCloseTo(HWND wizard);

 private:
  HWND window_ = nullptr;
};

}  // namespace varnel::win32
