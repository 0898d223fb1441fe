// The program entry: prepares the process, creates the one wizard window
// (whose creation runs start-up) and runs the message loop until the program
// is asked to end. It reads no command line.

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <cstdlib>
#include <exception>

#include "install/TfrmInstall.h"
#include "system/win32/Services_win.h"
#include "ui/win32/MessageBoxes_win.h"
#include "ui/win32/WizardWindow_win.h"

namespace {

int RunMessageLoop(varnel::win32::WizardWindow& window) {
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (window.TakeShortcut(message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}

// One services object serves the handlers and the window's folder list
// alike. The wizard owns the boxes of whatever the services launch, from
// start-up on.
int RunWizard() {
  varnel::Win32Services services;
  varnel::win32::WizardWindow window(services);
  varnel::TfrmInstall frmInstall(services, window);
  if (!window.Create()) return 1;
  services.SetOwnerWindow(window.Handle());
  services.SetMessageFilter([&window](const MSG& message) { return window.TakeShortcut(message); });
  window.Start(frmInstall);
  window.Show();
  return RunMessageLoop(window);
}

}  // namespace

// What the runtime calls for an exception nothing caught. Its own version
// names the exception's type, demangled, on a console this GUI program does
// not have, and brings the whole demangler into the stub for that; ending
// the process is all there is left to do.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Before anything loads a library: only the system folder is searched, so
  // a planted DLL in the download folder is never picked up.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  CoInitialize(nullptr);  // the shell's link objects need an apartment
  int exitCode = 1;
  try {
    exitCode = RunWizard();
  } catch (const std::exception& error) {
    varnel::win32::ShowErrorBox(nullptr, error.what());
  }
  CoUninitialize();
  return exitCode;
}
