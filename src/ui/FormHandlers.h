#pragma once
// The events of the wizard window. The form description binds each control's
// event to one of these handlers, and both view backends raise them through
// Raise, which is the one place where an escaping error is caught: a handler
// stops where it failed, the error is reported, and the program goes on.

#include <exception>
#include <functional>

namespace varnel {

class FormHandlers {
 public:
  using Handler = void (FormHandlers::*)();

  virtual ~FormHandlers() = default;

  virtual void btnExitClick() = 0;
  virtual void FormCreate() = 0;
  virtual void btnAcceptClick() = 0;
  virtual void btnGoInstallClick() = 0;
  virtual void btnCompleteClick() = 0;
  virtual void btnCancelClick() = 0;
  virtual void btnUninstallClick() = 0;
  virtual void btnUninstallExitClick() = 0;
  virtual void btnShowLicenseClick() = 0;
  virtual void DirectoryListBox1Change() = 0;
  virtual void btnChooseClick() = 0;
  virtual void edtFolderChange() = 0;

  // Runs one handler; nothing escapes. The Win32 backend depends on this:
  // an exception unwinding through user32's frames ends the process.
  void Raise(Handler handler) noexcept;
  // Runs what a control does on its own for the user's input (the folder
  // list opening a folder); its errors are reported as a handler's are.
  void Guard(const std::function<void()>& action) noexcept;

 protected:
  // Shows an error that escaped a handler. Must not throw.
  virtual void ReportUnhandled(std::exception_ptr error) noexcept = 0;
};

}  // namespace varnel
