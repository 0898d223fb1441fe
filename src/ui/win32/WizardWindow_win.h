#pragma once
// The real wizard window: borderless, 596 x 317 pixels at 96 DPI and scaled
// to its DPI, centred, built from the form table, raising the form's events
// through FormHandlers::Raise. Close requests, Enter and Esc go through the
// page's own buttons (PageSteps); the window is never destroyed while the
// program runs.
// Its folder list and drive selector work on the services it is given, the
// same ones the handlers use.

#include <windows.h>

#include <map>
#include <vector>

#include "system/Services.h"
#include "ui/FolderList.h"
#include "ui/PageSteps.h"
#include "ui/WizardView.h"
#include "ui/win32/Dpi_win.h"
#include "ui/win32/Gdi_win.h"
#include "ui/win32/TaskbarEntry_win.h"

namespace varnel::win32 {

class WizardWindow final : public WizardView {
 public:
  explicit WizardWindow(Services& services);
  ~WizardWindow() override;
  WizardWindow(const WizardWindow&) = delete;
  WizardWindow& operator=(const WizardWindow&) = delete;

  // Creates the window and its controls, still hidden. Returns false when
  // the window cannot be created.
  bool Create();
  // Raises the creation event with these handlers; from then on the
  // controls raise theirs. The window's handle is known before, so whatever
  // else needs it (the services' owner window) can have it by then.
  void Start(FormHandlers& handlers);
  // Centres and shows the window, the focus on the icon frame.
  void Show();
  HWND Handle() const { return window_; }
  // Enter and Esc on the wizard take the shown page's steps. Every message
  // loop of the program offers its messages here first; true when the
  // message was taken and must not be dispatched.
  bool TakeShortcut(const MSG& message);

  void ShowPage(ControlId page) override;
  ControlId ActivePage() const override { return activePage_; }
  void SetText(ControlId id, const std::string& text) override;
  std::string Text(ControlId id) const override;
  void SetEnabled(ControlId id, bool enabled) override;
  bool Enabled(ControlId id) const override;
  void SetVisible(ControlId id, bool visible) override;
  bool Visible(ControlId id) const override;
  bool Checked(ControlId id) const override;
  std::string OpenedFolder(ControlId list) const override;
  void OpenFolder(ControlId list, const std::string& path) override;
  void SetPicture(ControlId id, const Bitmap& picture) override;
  void SetRichText(ControlId id, std::string_view bytes) override;
  void SetGaugeMax(ControlId id, int maximum) override;
  void SetGaugeProgress(ControlId id, int progress) override;
  void AssignButtonImages() override;
  DialogButton ShowDialog(const MessageDialog& dialog) override;
  void ShowPlainMessage(const std::string& text) override;
  void ShowGeneralError(const std::string& text) override;
  void RequestQuit() override;
  void BeginRun(const std::string& reason) override;
  void EndRun() noexcept override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnCommand(int id, int notification);
  void TakeStep(PageStep step);
  void OnDpiChanged(int dpi, const RECT& suggested);
  void CreateControls();
  HWND CreateControl(const ControlRow& row, HWND parent);
  void AddTooltip(HWND control, const char* hint);
  HWND Control(ControlId id) const;
  int Scaled(int length) const { return win32::Scaled(length, dpi_); }
  void FillDriveSelector();
  void ShowOpenedFolder();
  void OnFolderOpened();
  void OnFolderChosen();
  void OnDriveChosen();

  TaskbarEntry taskbarEntry_;
  HWND window_ = nullptr;
  HWND tooltip_ = nullptr;
  FormHandlers* handlers_ = nullptr;
  ControlId activePage_ = ControlId::tabFolder;
  bool running_ = false;
  int dpi_ = kDesignDpi;
  std::map<ControlId, HWND> controls_;
  Font font_;
  Font boldFont_;
  std::vector<BitmapHandle> images_;
  std::vector<BitmapHandle> greyedImages_;
  FolderList folderList_;
};

}  // namespace varnel::win32
