// Moving through the wizard and leaving it. Pages only move forward, and only
// the program moves them; leaving asks first, except on the Uninstall page.

#include "install/TfrmInstall.h"

#include "install/ExitCodes.h"
#include "install/GeneralError.h"

namespace varnel {

void TfrmInstall::btnShowLicenseClick() { view_.ShowPage(ControlId::tabLicense); }

void TfrmInstall::btnAcceptClick() { view_.ShowPage(ControlId::tabFolder); }

// Also raised during the installation run, nested in its message pumping: a
// Yes only asks the program to end, so the run still finishes first, and
// the program ends as the run did.
void TfrmInstall::btnExitClick() {
  const MessageDialog question{DialogKind::Confirmation, "Exit Installer ?", {DialogButton::Yes, DialogButton::No}};
  if (view_.ShowDialog(question) != DialogButton::Yes) return;
  if (!changing_) exitCode = exit_code::EndedByUser;
  view_.RequestQuit();
}

void TfrmInstall::btnCancelClick() {
  exitCode = exit_code::EndedByUser;
  view_.RequestQuit();
}

// Once a run has begun to change the machine, an error that stops it is the
// run's failure, whatever the user does next.
void TfrmInstall::ReportUnhandled(std::exception_ptr error) noexcept {
  if (changing_) exitCode = exit_code::RunFailed;
  try {
    view_.ShowGeneralError(GeneralErrorText(ErrorMessage(error)));
  } catch (...) {
    // The message could not be built, most likely for want of memory: a
    // short fixed text needs no allocation of its own.
    try {
      view_.ShowGeneralError("Out of memory.");
    } catch (...) {
      // Nothing is left to report with; the program goes on.
    }
  }
}

}  // namespace varnel
