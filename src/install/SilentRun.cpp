#include "install/SilentRun.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "install/ExitCodes.h"

namespace varnel {

DialogButton SilentView::ShowDialog(const MessageDialog& dialog) {
  auto offers = [&](DialogButton button) { return std::ranges::find(dialog.buttons, button) != dialog.buttons.end(); };
  if (offers(DialogButton::Retry)) {
    const bool again = retries_++ < kRetries;
    if (again) std::this_thread::sleep_for(retryPause_);
    answers.push_back(again ? DialogButton::Retry : DialogButton::Cancel);
  } else {
    answers.push_back(offers(DialogButton::Yes) || dialog.buttons.empty() ? DialogButton::Yes : dialog.buttons.front());
  }
  return HeadlessView::ShowDialog(dialog);
}

namespace {

// A run that stopped short of its last page failed, whatever the form
// recorded before.
int Failed(const TfrmInstall& form) {
  return form.exitCode == exit_code::Done ? exit_code::RunFailed : form.exitCode;
}

int Uninstall(TfrmInstall& form, SilentView& view) {
  view.Click(ControlId::btnUninstall);
  view.Click(ControlId::btnUninstallExit);  // hands the uninstaller's own file to the removal batch
  return view.quitRequested ? form.exitCode : Failed(form);
}

int Install(TfrmInstall& form, SilentView& view, const std::optional<std::string>& folder) {
  view.Click(ControlId::btnShowLicense);
  view.Click(ControlId::btnAccept);
  if (folder) view.SetText(ControlId::labInstallTo, *folder);
  view.Click(ControlId::btnGoInstall);
  if (view.ActivePage() != ControlId::tabInstalled) return Failed(form);
  if (view.Checked(ControlId::chkRunProgram)) view.ToggleCheck(ControlId::chkRunProgram);
  view.Click(ControlId::btnComplete);
  return form.exitCode;
}

}  // namespace

int RunSilently(TfrmInstall& form, SilentView& view, const std::optional<std::string>& folder) {
  view.Create(form);
  if (view.quitRequested) return form.exitCode;
  // A stage of start-up that failed after the package was found leaves
  // nothing fit to run on.
  if (!view.generalErrors.empty()) return Failed(form);
  try {
    return view.ActivePage() == ControlId::tabUninstall ? Uninstall(form, view) : Install(form, view, folder);
  } catch (const std::logic_error&) {
    // A run that ended the program part-way, or left a button it needs
    // disabled: the wizard could not have gone on either.
    return Failed(form);
  }
}

}  // namespace varnel
