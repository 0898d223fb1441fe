/*
 * Keeps the wizard window in memory for tests. Each table row gets a state seeded from its text
 * and flags, and the view records the pages shown, the dialogs with their answers, the messages,
 * the errors and the runs. Create binds the handlers and raises FormCreate. The driving methods
 * require Create, refuse controls a user could not reach, and call handlers only through Raise or
 * Guard, so errors are reported instead of thrown. Dialogs take their answers, in order, from the
 * scripted answers queue.
 */
#include "ui/headless/HeadlessView.h"

#include <algorithm>
#include <stdexcept>

namespace varnel {

HeadlessView::HeadlessView(Services& services)
    : folderList_(services, [this] {
        shownFolderRows_ = folderList_.Rows();
        if (handlers_) handlers_->Raise(RowOf(ControlId::DirectoryListBox1).handler);
      }) {
  shownFolderRows_ = folderList_.Rows();
  for (const ControlRow& row : FormControls()) {
    // Each table row gets one state. frmInstall has no row, so it has no state, and controls_.at
    // throws for it.
    ControlState& state = controls_[row.id];
    state.text = row.text;
    state.enabled = !(row.flags & kDisabled);
    state.visible = !(row.flags & kHidden);
    state.checked = row.flags & kChecked;
    state.gaugeProgress = row.value;
  }
  // The form description leaves the Folder page active; start-up moves on.
  activePage_ = ControlId::tabFolder;
}

void HeadlessView::Create(FormHandlers& handlers) {
  // This is set before FormCreate is raised, so any event raised while FormCreate runs, such as an
  // edit's change from SetText, already reaches the handlers.
  handlers_ = &handlers;
  handlers.Raise(&FormHandlers::FormCreate);
}

bool HeadlessView::Reachable(ControlId id) const {
  // A control on a page that is not shown cannot be reached; header controls, whose page is
  // frmInstall, are not tied to a page.
  ControlId page = PageOf(id);
  if (page != ControlId::frmInstall && page != activePage_) return false;
  // Every control from this one up to, but not including, its page must be enabled and visible.
  // For example, edtFolder needs panChoose to be shown, and panChoose starts hidden.
  for (ControlId at = id; at != page; at = RowOf(at).parent) {
    const ControlState& state = controls_.at(at);
    if (!state.enabled || !state.visible) return false;
  }
  return true;
}

void HeadlessView::Click(ControlId id) {
  const ControlRow& row = RowOf(id);
  if (!handlers_ || quitRequested) throw std::logic_error("the window is not running");
  // Controls with no event, such as labels, cannot be clicked.
  if (!row.handler || !Reachable(id)) throw std::logic_error("control cannot be clicked now");
  handlers_->Raise(row.handler);
}

void HeadlessView::RequireReachable(ControlId id) const {
  if (!handlers_ || quitRequested) throw std::logic_error("the window is not running");
  if (!Reachable(id)) throw std::logic_error("control cannot be used now");
}

void HeadlessView::Type(ControlId id, const std::string& text) {
  RequireReachable(id);
  // SetText raises the edit's change event, and only when the text differs.
  SetText(id, text);
}

void HeadlessView::ToggleCheck(ControlId id) {
  if (RowOf(id).kind != ControlKind::CheckBox) throw std::logic_error("not a check box");
  RequireReachable(id);
  ControlState& state = Mutable(id);
  // No event is raised, because the check box row has no handler; its value is read later through
  // Checked.
  state.checked = !state.checked;
}

void HeadlessView::DoubleClickFolder(const std::string& rowPath) {
  RequireReachable(ControlId::DirectoryListBox1);
  // Only a row the list showed at construction or at its last change can be double-clicked.
  if (std::ranges::none_of(shownFolderRows_, [&](const FolderList::Row& row) { return row.path == rowPath; }))
    throw std::logic_error("the folder list shows no row for " + rowPath);
  // This runs through Guard, so an error from opening the folder is reported as a handler's error
  // would be, not thrown to the test.
  handlers_->Guard([&] { folderList_.Open(rowPath); });
}

void HeadlessView::ChooseDrive(char letter) {
  RequireReachable(ControlId::DriveComboBox1);
  const std::vector<char> drives = folderList_.Drives();
  if (std::ranges::find(drives, letter) == drives.end())
    throw std::logic_error(std::string("the drive selector offers no drive ") + letter);
  handlers_->Guard([&] { folderList_.ChooseDrive(letter); });
}

void HeadlessView::PressKey(PageStep step) {
  if (!handlers_ || quitRequested) throw std::logic_error("the window is not running");
  // When the page has no usable button for the step, the key does nothing.
  if (FormHandlers::Handler handler = StepHandler(*this, step)) handlers_->Raise(handler);
}

// The system may ask again after the program was asked to end: the window
// is still there until the running handler returns.
void HeadlessView::RequestClose() {
  if (!handlers_) throw std::logic_error("the window is not running");
  if (FormHandlers::Handler handler = StepHandler(*this, PageStep::Exit)) handlers_->Raise(handler);
}

const HeadlessView::ControlState& HeadlessView::State(ControlId id) const { return controls_.at(id); }
HeadlessView::ControlState& HeadlessView::Mutable(ControlId id) { return controls_.at(id); }

void HeadlessView::ShowPage(ControlId page) {
  if (!IsPage(page)) throw std::logic_error("not a page");
  activePage_ = page;
  // Every call is recorded, even a repeat of the page already shown.
  pagesShown.push_back(page);
}

void HeadlessView::SetText(ControlId id, const std::string& text) {
  ControlState& state = Mutable(id);
  // An unchanged text adds no change to the count and raises no event.
  if (state.text == text) return;
  state.text = text;
  ++state.changes;
  const ControlRow& row = RowOf(id);
  // Only an Edit with a handler raises its event, and not before Create.
  if (row.kind == ControlKind::Edit && row.handler && handlers_) handlers_->Raise(row.handler);
}

std::string HeadlessView::Text(ControlId id) const { return State(id).text; }
void HeadlessView::SetEnabled(ControlId id, bool enabled) { Mutable(id).enabled = enabled; }
void HeadlessView::SetVisible(ControlId id, bool visible) { Mutable(id).visible = visible; }
bool HeadlessView::Checked(ControlId id) const { return State(id).checked; }
// The list id is ignored, because there is one folder list.
std::string HeadlessView::OpenedFolder(ControlId) const { return folderList_.Opened(); }
void HeadlessView::OpenFolder(ControlId, const std::string& path) { folderList_.Open(path); }
void HeadlessView::SetPicture(ControlId id, const Bitmap& picture) { Mutable(id).picture = picture; }
void HeadlessView::SetRichText(ControlId id, std::string_view bytes) { Mutable(id).richText = bytes; }
void HeadlessView::SetGaugeMax(ControlId id, int maximum) { Mutable(id).gaugeMax = maximum; }
void HeadlessView::SetGaugeProgress(ControlId id, int progress) {
  ControlState& state = Mutable(id);
  if (state.gaugeProgress == progress) return;
  state.gaugeProgress = progress;
  ++state.changes;
}

void HeadlessView::AssignButtonImages() {
  // Image buttons take the image index from their row; other controls are left as they were.
  for (const ControlRow& row : FormControls())
    if (row.kind == ControlKind::ImageButton) Mutable(row.id).image = row.image;
}

DialogButton HeadlessView::ShowDialog(const MessageDialog& dialog) {
  // An answer is consumed only when it is one of the dialog's buttons; otherwise the test fails
  // with the dialog's text.
  if (answers.empty()) throw std::logic_error("no answer scripted for: " + dialog.text);
  DialogButton answer = answers.front();
  if (std::ranges::find(dialog.buttons, answer) == dialog.buttons.end())
    throw std::logic_error("scripted answer is not a button of: " + dialog.text);
  answers.pop_front();
  dialogs.push_back({dialog, answer});
  return answer;
}

void HeadlessView::ShowPlainMessage(const std::string& text) { plainMessages.push_back(text); }
void HeadlessView::ShowGeneralError(const std::string& text) { generalErrors.push_back(text); }
// After this call, Click, Type, PressKey and the other driving methods throw, while RequestClose
// still works.
void HeadlessView::RequestQuit() { quitRequested = true; }

void HeadlessView::BeginRun(const std::string& reason) {
  runReason = reason;
  running = true;
}

void HeadlessView::EndRun() noexcept {
  runReason.clear();
  running = false;
}

}  // namespace varnel
