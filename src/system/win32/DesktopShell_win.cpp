/*
 * Starts a file through the desktop shell's own dispatch object instead of through this process.
 * FindShellDispatch builds a chain of COM objects: the shell window list, the desktop window's
 * dispatch object, its top-level browser, the active view, the view's background dispatch object,
 * and finally the shell application as IShellDispatch2. StartThroughDesktopShell takes that object
 * and calls ShellExecute with its texts wrapped in Variant objects. ComPtr holds every interface,
 * so each one is released on every way out.
 */
#include "system/win32/DesktopShell_win.h"

#include <windows.h>
#include <exdisp.h>
#include <servprov.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "system/win32/Handles_win.h"

namespace varnel::win32 {
namespace {

// A VARIANT that clears what it holds (a text's string) when it goes.
class Variant {
 public:
  Variant() { VariantInit(&value_); }
  ~Variant() { VariantClear(&value_); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;

  // False when the string cannot be allocated.
  bool SetText(const std::wstring& text) {
    V_VT(&value_) = VT_BSTR;
    V_BSTR(&value_) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return V_BSTR(&value_) != nullptr;
  }
  void SetNumber(LONG number) {
    V_VT(&value_) = VT_I4;
    V_I4(&value_) = number;
  }
  VARIANT* Get() { return &value_; }

 private:
  VARIANT value_;
};

// The desktop shell's own dispatch object (IShellDispatch2), found from its
// desktop window through the view of the folder it shows; the window's
// process is allowed to bring what it starts to the front.
bool FindShellDispatch(ComPtr<IShellDispatch2>& shell) {
  ComPtr<IShellWindows> windows;
  if (FAILED(CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows, windows.Out())))
    return false;
  // noRoot stays VT_EMPTY. desktop names the desktop by its CSIDL number.
  Variant desktop, noRoot;
  desktop.SetNumber(CSIDL_DESKTOP);
  LONG window = 0;
  ComPtr<IDispatch> desktopDispatch;
  // FindWindowSW gives S_FALSE when no window matches, so only S_OK counts. It fills `window` with
  // the window's handle as a LONG, which is used below to find the window's process.
  if (windows->FindWindowSW(desktop.Get(), noRoot.Get(), SWC_DESKTOP, &window, SWFO_NEEDDISPATCH,
                            reinterpret_cast<IDispatch**>(desktopDispatch.Out())) != S_OK ||
      !desktopDispatch) {
    return false;
  }
  ComPtr<IServiceProvider> services;
  ComPtr<IShellBrowser> browser;
  ComPtr<IShellView> view;
  ComPtr<IDispatch> viewDispatch;
  ComPtr<IShellFolderViewDual> folderView;
  ComPtr<IDispatch> application;
  // Each step needs the object the one before it gave. The || chain stops at the first failure,
  // and every ComPtr filled so far releases its object on return.
  if (FAILED(desktopDispatch->QueryInterface(IID_IServiceProvider, services.Out())) ||
      FAILED(services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.Out())) ||
      FAILED(browser->QueryActiveShellView(reinterpret_cast<IShellView**>(view.Out()))) || !view ||
      FAILED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, viewDispatch.Out())) || !viewDispatch ||
      FAILED(viewDispatch->QueryInterface(IID_IShellFolderViewDual, folderView.Out())) ||
      FAILED(folderView->get_Application(reinterpret_cast<IDispatch**>(application.Out()))) || !application ||
      FAILED(application->QueryInterface(IID_IShellDispatch2, shell.Out()))) {
    return false;
  }
  DWORD shellProcess = 0;
  // The handle is widened through LONG_PTR to an HWND. If no process is found, only the foreground
  // permission is skipped, and the dispatch object is still returned.
  if (GetWindowThreadProcessId(reinterpret_cast<HWND>(static_cast<LONG_PTR>(window)), &shellProcess) != 0)
    AllowSetForegroundWindow(shellProcess);
  return true;
}

}  // namespace

bool StartThroughDesktopShell(const std::wstring& file, const std::wstring& parameters,
                              const std::wstring& workingFolder, int showCommand) {
  ComPtr<IShellDispatch2> shell;
  if (!FindShellDispatch(shell)) return false;
  // The file goes to ShellExecute as a BSTR. This one is freed by hand below, which happens
  // whichever way the launch turns out.
  const BSTR fileText = SysAllocStringLen(file.data(), static_cast<UINT>(file.size()));
  if (fileText == nullptr) return false;
  Variant arguments, folder, verb, show;  // the empty verb: the file's default action
  show.SetNumber(showCommand);
  // If a text cannot be allocated, ShellExecute is never called and the result is false. The
  // Variants still clear their strings when they go.
  const bool started = arguments.SetText(parameters) && folder.SetText(workingFolder) &&
                       SUCCEEDED(shell->ShellExecute(fileText, *arguments.Get(), *folder.Get(), *verb.Get(),
                                                     *show.Get()));
  SysFreeString(fileText);
  return started;
}

}  // namespace varnel::win32
