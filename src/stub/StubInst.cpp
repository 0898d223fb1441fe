// The program entry: prepares the process, reads the command line, and
// either creates the one wizard window (whose creation runs start-up) and
// runs the message loop until the program is asked to end, or drives the
// same handlers silently. Either way it ends with the handlers' exit code.

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <cstdlib>
#include <exception>

#include <string>

#include "install/CommandLine.h"
#include "install/ExitCodes.h"
#include "install/SilentRun.h"
#include "install/TfrmInstall.h"
#include "system/DiagnosticLog.h"
#include "system/win32/Services_win.h"
#include "ui/LoggingView.h"
#include "ui/win32/MessageBoxes_win.h"
#include "ui/win32/WizardWindow_win.h"

namespace {

void RunMessageLoop(varnel::win32::WizardWindow& window) {
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (window.TakeShortcut(message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// The wizard owns the boxes of whatever the services launch, from start-up
// on. The handlers see the window through the log.
int RunWizard(varnel::Win32Services& services, varnel::DiagnosticLog& log) {
  varnel::win32::WizardWindow window(services);
  varnel::LoggingView view(window, log);
  varnel::TfrmInstall frmInstall(services, view);
  if (!window.Create()) return varnel::exit_code::RunFailed;
  services.SetOwnerWindow(window.Handle());
  services.SetMessageFilter([&window](const MSG& message) { return window.TakeShortcut(message); });
  window.Start(frmInstall);
  window.Show();
  RunMessageLoop(window);
  return frmInstall.exitCode;
}

int RunWithoutWindow(varnel::Win32Services& services, varnel::DiagnosticLog& log,
                     const varnel::CommandLine& line) {
  varnel::SilentView silent(services);
  varnel::LoggingView view(silent, log);
  varnel::TfrmInstall frmInstall(services, view);
  if (line.folder) log.Write("Folder given: " + *line.folder);
  return varnel::RunSilently(frmInstall, silent, line.folder);
}

// One services object serves the handlers and the window's folder list
// alike.
int Run(const varnel::CommandLine& line, const std::string& commandLine) {
  varnel::Win32Services services;
  varnel::DiagnosticLog log(services, line.logFile);
  log.Write("Command line: " + commandLine);
  int exitCode = varnel::exit_code::Done;
  if (!line.unknown.empty()) {
    const std::string text = "The switch \"" + line.unknown + "\" is not understood.\r\n\r\n" + varnel::kCommandLineHelp;
    log.Write("Not understood: " + line.unknown);
    if (!line.silent) MessageBoxA(nullptr, text.c_str(), varnel::win32::kApplicationTitle, MB_OK | MB_ICONERROR);
    exitCode = varnel::exit_code::BadCommandLine;
  } else if (line.help) {
    MessageBoxA(nullptr, varnel::kCommandLineHelp, varnel::win32::kApplicationTitle, MB_OK | MB_ICONINFORMATION);
  } else {
    exitCode = line.silent ? RunWithoutWindow(services, log, line) : RunWizard(services, log);
  }
  log.Write("Exit code: " + std::to_string(exitCode));
  return exitCode;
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
  const std::string commandLine = GetCommandLineA();
  const varnel::CommandLine line = varnel::ParseCommandLine(varnel::ArgumentsAfterProgram(commandLine));
  int exitCode = varnel::exit_code::RunFailed;
  try {
    exitCode = Run(line, commandLine);
  } catch (const std::exception& error) {
    if (!line.silent) varnel::win32::ShowErrorBox(nullptr, error.what());
  }
  CoUninitialize();
  return exitCode;
}
