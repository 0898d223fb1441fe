#pragma once
// A window without a screen, for tests. It is built from the same form table
// as the real window, raises the same events through the same handlers,
// records what a user would see (pages, texts, gauges, pictures, every box
// shown) and answers the typed message boxes from a script.
//
// The folder list works on the services it is given, as the real one works
// on the machine.
//
// Driving it the way no user could (clicking a control that is not on the
// shown page, disabled or hidden, or after the program was asked to end;
// opening a folder the list does not show, a drive it does not offer; a box
// nobody scripted an answer for) throws std::logic_error, so a test cannot
// pass through a flow the real window would not allow.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "system/Services.h"
#include "ui/FolderList.h"
#include "ui/PageSteps.h"
#include "ui/WizardView.h"

namespace varnel {

class HeadlessView : public WizardView {
 public:
  struct ControlState {
    std::string text;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    int gaugeMax = 100;
    int gaugeProgress = 0;
    int image = -1;  // the button image shown, -1 before images are assigned
    Bitmap picture;
    std::string richText;
    int changes = 0;  // how often its text or gauge value changed: each a repaint on a screen
  };
  struct ShownDialog {
    MessageDialog dialog;
    DialogButton answer;
  };

  explicit HeadlessView(Services& services);

  // Runs the window's creation event with these handlers.
  void Create(FormHandlers& handlers);
  void Click(ControlId id);
  // What the user typing into an edit box amounts to.
  void Type(ControlId id, const std::string& text);
  // A click on a check box: it flips, and raises nothing.
  void ToggleCheck(ControlId id);
  // A double-click (or Enter) on the folder list's row for this folder. The
  // rows are those read when the list last opened a folder, as on a screen.
  void DoubleClickFolder(const std::string& rowPath);
  // A drive chosen in the drive selector.
  void ChooseDrive(char letter);
  // Enter or Esc pressed on the wizard, and a close request from the
  // system: whatever the page's button for the step does, if anything.
  void PressKey(PageStep step);
  void RequestClose();
  const FolderList& folderList() const { return folderList_; }

  std::deque<DialogButton> answers;  // the script for typed boxes
  std::vector<ShownDialog> dialogs;
  std::vector<std::string> plainMessages;
  std::vector<std::string> generalErrors;
  std::vector<ControlId> pagesShown;
  bool quitRequested = false;
  std::string runReason;  // while a run is in progress
  bool running = false;

  const ControlState& State(ControlId id) const;

  void ShowPage(ControlId page) override;
  ControlId ActivePage() const override { return activePage_; }
  void SetText(ControlId id, const std::string& text) override;
  std::string Text(ControlId id) const override;
  void SetEnabled(ControlId id, bool enabled) override;
  bool Enabled(ControlId id) const override { return State(id).enabled; }
  void SetVisible(ControlId id, bool visible) override;
  bool Visible(ControlId id) const override { return State(id).visible; }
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
  ControlState& Mutable(ControlId id);
  bool Reachable(ControlId id) const;
  void RequireReachable(ControlId id) const;

  std::map<ControlId, ControlState> controls_;
  ControlId activePage_;
  FormHandlers* handlers_ = nullptr;
  FolderList folderList_;
  std::vector<FolderList::Row> shownFolderRows_;
};

}  // namespace varnel
