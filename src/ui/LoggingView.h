#pragma once
// A view that writes what happens on another view into the diagnostic log:
// the pages, the file or step the run is at, every box with the answer it
// got, and the end. The handlers see the same view either way, so the log
// tells what the window, or the silent face, really showed.

#include "system/DiagnosticLog.h"
#include "ui/WizardView.h"

namespace varnel {

class LoggingView final : public WizardView {
 public:
  LoggingView(WizardView& shown, DiagnosticLog& log) : shown_(shown), log_(log) {}

  void ShowPage(ControlId page) override;
  ControlId ActivePage() const override { return shown_.ActivePage(); }
  void SetText(ControlId id, const std::string& text) override;
  std::string Text(ControlId id) const override { return shown_.Text(id); }
  void SetEnabled(ControlId id, bool enabled) override { shown_.SetEnabled(id, enabled); }
  bool Enabled(ControlId id) const override { return shown_.Enabled(id); }
  void SetVisible(ControlId id, bool visible) override { shown_.SetVisible(id, visible); }
  bool Visible(ControlId id) const override { return shown_.Visible(id); }
  bool Checked(ControlId id) const override { return shown_.Checked(id); }
  std::string OpenedFolder(ControlId list) const override { return shown_.OpenedFolder(list); }
  void OpenFolder(ControlId list, const std::string& path) override { shown_.OpenFolder(list, path); }
  void SetPicture(ControlId id, const Bitmap& picture) override { shown_.SetPicture(id, picture); }
  void SetRichText(ControlId id, std::string_view bytes) override { shown_.SetRichText(id, bytes); }
  void SetGaugeMax(ControlId id, int maximum) override { shown_.SetGaugeMax(id, maximum); }
  void SetGaugeProgress(ControlId id, int progress) override { shown_.SetGaugeProgress(id, progress); }
  void AssignButtonImages() override { shown_.AssignButtonImages(); }
  DialogButton ShowDialog(const MessageDialog& dialog) override;
  void ShowPlainMessage(const std::string& text) override;
  void ShowGeneralError(const std::string& text) override;
  void RequestQuit() override;
  void NoteStep(const std::string& step) override { log_.Write(step); }
  void BeginRun(const std::string& reason) override { shown_.BeginRun(reason); }
  void EndRun() noexcept override { shown_.EndRun(); }

 private:
  WizardView& shown_;
  DiagnosticLog& log_;
};

}  // namespace varnel
