#pragma once
// What the handlers may do with the wizard window. The handlers talk only to
// this and to the platform services, so the same handler code drives the real
// window and the headless one that tests use.
//
// Changing the text of the folder edit raises its change event, as typing
// does, and so does a change of the folder list's opened folder, in both
// backends: the order of events is the same everywhere.

#include <string>
#include <string_view>

#include "package/Bitmap.h"
#include "ui/FormLayout.h"
#include "ui/MessageDialog.h"

namespace varnel {

class WizardView {
 public:
  virtual ~WizardView() = default;

  virtual void ShowPage(ControlId page) = 0;
  virtual ControlId ActivePage() const = 0;

  virtual void SetText(ControlId id, const std::string& text) = 0;
  virtual std::string Text(ControlId id) const = 0;
  virtual void SetEnabled(ControlId id, bool enabled) = 0;
  // The control's own state, whether or not its page is shown.
  virtual bool Enabled(ControlId id) const = 0;
  virtual void SetVisible(ControlId id, bool visible) = 0;
  // The control's own visibility, whether or not its page is shown.
  virtual bool Visible(ControlId id) const = 0;
  virtual bool Checked(ControlId id) const = 0;

  // The folder list's opened folder: full, without a final "\" except at a
  // drive's root.
  virtual std::string OpenedFolder(ControlId list) const = 0;
  // Makes the folder list open the folder, which becomes the process's
  // current folder, then raises the list's change event. Raises
  // FolderOpenError when the folder cannot be entered; the list keeps its
  // folder and raises nothing then.
  virtual void OpenFolder(ControlId list, const std::string& path) = 0;

  // An empty bitmap clears the picture.
  virtual void SetPicture(ControlId id, const Bitmap& picture) = 0;
  // RTF when the bytes are RTF, plain text otherwise.
  virtual void SetRichText(ControlId id, std::string_view bytes) = 0;

  virtual void SetGaugeMax(ControlId id, int maximum) = 0;
  virtual void SetGaugeProgress(ControlId id, int progress) = 0;

  // Gives every image button its picture from the button image list.
  virtual void AssignButtonImages() = 0;

  // Modal; returns the button chosen.
  virtual DialogButton ShowDialog(const MessageDialog& dialog) = 0;
  // No symbol, an OK button, the application title as caption.
  virtual void ShowPlainMessage(const std::string& text) = 0;
  // The box for errors that escape a handler: the text as given, the
  // application title as caption, the error symbol and an OK button.
  virtual void ShowGeneralError(const std::string& text) = 0;

  // Asks the program to end once the running handler has returned.
  virtual void RequestQuit() = 0;

  // One step of a run, with the path it works on, for whoever keeps a record
  // of it (the diagnostic log); a window shows nothing of it.
  virtual void NoteStep(const std::string& /*step*/) {}

  // A run that pumps messages and must not be cut short begins and ends.
  // Meanwhile the window refuses to let the session end and gives the
  // reason, which names the product, to whoever asks.
  virtual void BeginRun(const std::string& reason) = 0;
  virtual void EndRun() noexcept = 0;
};

// Marks a run for as long as it lives, however the run ends.
class RunInProgress {
 public:
  RunInProgress(WizardView& view, const std::string& reason) : view_(view) { view_.BeginRun(reason); }
  ~RunInProgress() { view_.EndRun(); }
  RunInProgress(const RunInProgress&) = delete;
  RunInProgress& operator=(const RunInProgress&) = delete;

 private:
  WizardView& view_;
};

}  // namespace varnel
