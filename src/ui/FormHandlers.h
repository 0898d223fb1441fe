#pragma once
// The events of the wizard window. The form description binds each control's
// event to one of these handlers, and both view backends raise them through
// Raise, which is the one place where an escaping error is caught: a handler
// stops where it failed, the error is reported, and the program goes on.

#include <exception>
#include <utility>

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
  // The action is called where it is, never copied: nothing here allocates,
  // so not even an allocation failure can get past.
  template <class Action>
  void Guard(Action&& action) noexcept {
    try {
      std::forward<Action>(action)();
    } catch (...) {
      ReportUnhandled(std::current_exception());
    }
  }

 protected:
  // Shows an error that escaped a handler. Whatever it allocates to build
  // the message may fail: it must catch that itself.
  virtual void ReportUnhandled(std::exception_ptr error) noexcept = 0;
};

}  // namespace varnel
