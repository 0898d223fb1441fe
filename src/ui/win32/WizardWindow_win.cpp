#include "ui/win32/WizardWindow_win.h"

#include <commctrl.h>

#include "ui/ButtonArt.h"
#include "ui/win32/Callback_win.h"
#include "ui/win32/Container_win.h"
#include "ui/win32/FolderListBox_win.h"
#include "ui/win32/Gauge_win.h"
#include "ui/win32/ImageButton_win.h"
#include "ui/win32/MessageBoxes_win.h"
#include "ui/win32/Picture_win.h"
#include "ui/win32/RichViewer_win.h"
#include "ui/win32/SessionEnd_win.h"

namespace varnel::win32 {

namespace {

constexpr const char* kWindowClass = "TfrmInstall";
constexpr int kProgramIconId = 1;

// "MS Sans Serif", 8 point: an 11-pixel character height at 96 DPI.
Font MakeFont(int weight, int dpi) {
  return Font(CreateFontA(-MulDiv(8, dpi, 72), 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif"));
}

Rgb FaceColour() {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  return {GetRValue(face), GetGValue(face), GetBValue(face)};
}

bool IsBevel(ControlKind kind) { return kind == ControlKind::RaisedBevel || kind == ControlKind::LoweredBevel; }

// The drive selector's height is that of its open list.
int DesignHeight(const ControlRow& row) { return row.kind == ControlKind::DriveSelector ? 200 : row.height; }

}  // namespace

WizardWindow::WizardWindow(Services& services) : folderList_(services, [this] { OnFolderOpened(); }) {}

WizardWindow::~WizardWindow() {
  if (window_) DestroyWindow(window_);
}

bool WizardWindow::Create() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  RegisterContainerClass(instance);
  RegisterPictureClass(instance);
  RegisterGaugeClass(instance);
  RegisterImageButtonClass(instance);
  RegisterFolderListClass(instance);
  LoadRichEditLibrary();

  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kProgramIconId));
  HWND owner = taskbarEntry_.Create(instance, kApplicationTitle, windowClass.hIcon);
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExA(&windowClass);

  // No border and no caption: the window is exactly its client area.
  window_ = CreateWindowExA(owner ? 0 : WS_EX_APPWINDOW, kWindowClass, kFormCaption, WS_POPUP | WS_CLIPCHILDREN, 0,
                            0, kClientWidth, kClientHeight, owner, nullptr, instance, this);
  if (!window_) return false;
  taskbarEntry_.RouteCloseTo(window_);
  // Only the window knows the DPI it is shown at; it is sized to it before
  // anything is put in it.
  dpi_ = DpiOf(window_);
  SetWindowPos(window_, nullptr, 0, 0, Scaled(kClientWidth), Scaled(kClientHeight), SWP_NOMOVE | SWP_NOZORDER);
  font_ = MakeFont(FW_NORMAL, dpi_);
  boldFont_ = MakeFont(FW_BOLD, dpi_);
  tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0,
                             0, 0, window_, nullptr, instance, nullptr);
  CreateControls();
  FillDriveSelector();
  ShowOpenedFolder();
  return true;
}

void WizardWindow::Start(FormHandlers& handlers) {
  handlers_ = &handlers;
  handlers.Raise(&FormHandlers::FormCreate);
}

void WizardWindow::Show() {
  SetWindowPos(window_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - Scaled(kClientWidth)) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - Scaled(kClientHeight)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  taskbarEntry_.Show();
  ShowWindow(window_, SW_SHOW);
  UpdateWindow(window_);
  SetFocus(Control(ControlId::panIcon));
}

LRESULT CALLBACK WizardWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<WizardWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<WizardWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!self) return DefWindowProcA(window, message, wParam, lParam);
  return Shielded<LRESULT>(0, [&] { return self->HandleMessage(message, wParam, lParam); });
}

LRESULT WizardWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (HandleContainerMessage(window_, ControlId::frmInstall, message, wParam, result)) return result;
  switch (message) {
    case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return 0;
    // Alt+F4, the task bar's Close and any other close request: the window
    // is never destroyed here, since a run pumping messages may be on the
    // stack below. While a box is open the wizard is disabled and the box
    // has the say.
    case WM_CLOSE:
      if (IsWindowEnabled(window_)) TakeStep(PageStep::Exit);
      return 0;
    case WM_QUERYENDSESSION: return running_ ? FALSE : TRUE;
    // Outside a run the session's end ends the program as a confirmed Exit does.
    case WM_ENDSESSION:
      if (wParam && !running_) RequestQuit();
      return 0;
    case WM_DPICHANGED: OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam)); return 0;
    case WM_DESTROY:
      SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
      window_ = nullptr;
      controls_.clear();
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window_, message, wParam, lParam);
}

// Raises the event the form table binds to the control that sent the command,
// and runs what the folder list and drive selector do on their own; the
// errors of both are reported as a handler's are.
void WizardWindow::OnCommand(int id, int notification) {
  const ControlRow* row = FindRow(id);
  if (!row || !handlers_) return;
  if (row->kind == ControlKind::DriveSelector && notification == CBN_SELCHANGE) OnDriveChosen();
  if (row->kind == ControlKind::FolderList && notification == LBN_DBLCLK) handlers_->Guard([&] { OnFolderChosen(); });
  const bool clicked = notification == BN_CLICKED &&
                       (row->kind == ControlKind::ImageButton || row->kind == ControlKind::TextButton);
  const bool edited = notification == EN_CHANGE && row->kind == ControlKind::Edit;
  if (row->handler && (clicked || edited)) handlers_->Raise(row->handler);
}

void WizardWindow::TakeStep(PageStep step) {
  if (!handlers_) return;
  if (FormHandlers::Handler handler = StepHandler(*this, step)) handlers_->Raise(handler);
}

// Only what is typed into the wizard itself counts, not into a box it
// shows, and not into the folder chooser, where Enter opens a folder. A key
// held down takes one step, however long it repeats: a held Enter must not
// walk through the pages into the installation.
bool WizardWindow::TakeShortcut(const MSG& message) {
  if (message.message != WM_KEYDOWN || (message.wParam != VK_RETURN && message.wParam != VK_ESCAPE)) return false;
  if (!window_ || (message.hwnd != window_ && !IsChild(window_, message.hwnd))) return false;
  if (!IsWindowEnabled(window_)) return false;
  HWND chooser = Control(ControlId::panChoose);
  if (chooser && IsChild(chooser, message.hwnd)) return false;
  constexpr LPARAM kRepeated = 1 << 30;
  if (!(message.lParam & kRepeated)) TakeStep(message.wParam == VK_RETURN ? PageStep::Forward : PageStep::Exit);
  return true;
}

// A row double-clicked, or Enter on it, opens the row's folder.
void WizardWindow::OnFolderChosen() {
  const std::string chosen = ChosenFolder(Control(ControlId::DirectoryListBox1));
  if (!chosen.empty()) folderList_.Open(chosen);
}

// A drive chosen in the selector, which has no event of its own in the form:
// it only moves the folder list.
void WizardWindow::OnDriveChosen() {
  HWND selector = Control(ControlId::DriveComboBox1);
  const LRESULT item = SendMessageA(selector, CB_GETCURSEL, 0, 0);
  if (item < 0) return;
  const char letter = static_cast<char>(SendMessageA(selector, CB_GETITEMDATA, item, 0));
  handlers_->Guard([&] { folderList_.ChooseDrive(letter); });
  // After a failure the selector goes back to the list's drive.
  handlers_->Guard([&] { ShowOpenedFolder(); });
}

void WizardWindow::FillDriveSelector() {
  HWND selector = Control(ControlId::DriveComboBox1);
  for (const char letter : folderList_.Drives()) {
    const char text[] = {letter, ':', '\0'};
    const LRESULT item = SendMessageA(selector, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendMessageA(selector, CB_SETITEMDATA, item, static_cast<LPARAM>(letter));
  }
}

// The selector shows the drive of the opened folder and the list its rows.
void WizardWindow::ShowOpenedFolder() {
  HWND selector = Control(ControlId::DriveComboBox1);
  const LRESULT count = SendMessageA(selector, CB_GETCOUNT, 0, 0);
  LRESULT shown = -1;
  for (LRESULT item = 0; item < count; ++item)
    if (SendMessageA(selector, CB_GETITEMDATA, item, 0) == folderList_.Drive()) shown = item;
  SendMessageA(selector, CB_SETCURSEL, shown, 0);
  SetFolderRows(Control(ControlId::DirectoryListBox1), folderList_.Rows());
}

// The list has taken its new folder; only then does its change event run.
void WizardWindow::OnFolderOpened() {
  ShowOpenedFolder();
  if (handlers_) handlers_->Raise(RowOf(ControlId::DirectoryListBox1).handler);
}

void WizardWindow::CreateControls() {
  controls_[ControlId::frmInstall] = window_;
  for (const ControlRow& row : FormControls()) {
    if (IsBevel(row.kind)) continue;
    HWND control = CreateControl(row, Control(row.parent));
    if (!control) continue;
    HFONT font = row.kind == ControlKind::BoldLabel ? boldFont_.Get() : font_.Get();
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    controls_[row.id] = control;
  }
}

HWND WizardWindow::CreateControl(const ControlRow& row, HWND parent) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  const int id = static_cast<int>(row.id);
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
  if (!(row.flags & kHidden) && row.kind != ControlKind::Page) style |= WS_VISIBLE;
  if (row.flags & kDisabled) style |= WS_DISABLED;
  auto make = [&](const char* className, DWORD extraStyle, DWORD exStyle = 0) {
    return CreateWindowExA(exStyle, className, row.text, style | extraStyle, Scaled(row.x), Scaled(row.y),
                           Scaled(row.width), Scaled(DesignHeight(row)), parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  };
  switch (row.kind) {
    case ControlKind::RaisedBevel:
    case ControlKind::LoweredBevel: return nullptr;
    case ControlKind::Panel:
    case ControlKind::IconFrame:
    case ControlKind::PageArea:
    case ControlKind::PageContainer:
    case ControlKind::Page: return make(kContainerClass, WS_CLIPCHILDREN);
    case ControlKind::StretchPicture:
    case ControlKind::Picture: {
      HWND picture = make(kPictureClass, 0);
      const bool onBlack = row.parent == ControlId::panIcon;
      if (picture)
        SetPictureMode(picture, row.kind == ControlKind::StretchPicture,
                       onBlack ? RGB(0, 0, 0) : GetSysColor(COLOR_BTNFACE));
      return picture;
    }
    case ControlKind::Label:
    case ControlKind::BoldLabel: return make("STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX);
    case ControlKind::WrapLabel: return make("STATIC", SS_LEFT | SS_NOPREFIX);
    case ControlKind::ImageButton:
    case ControlKind::TextButton: {
      HWND button = make(kImageButtonClass, 0);
      if (button && *row.hint) {
        AddTooltip(button, row.hint);
        SetButtonHint(button, row.hint);
      }
      return button;
    }
    case ControlKind::AboutViewer:
      return CreateAboutViewer(parent, id, Scaled(row.x), Scaled(row.y), Scaled(row.width), Scaled(row.height));
    case ControlKind::LicenceViewer:
      return CreateLicenceViewer(parent, id, Scaled(row.x), Scaled(row.y), Scaled(row.width), Scaled(row.height));
    case ControlKind::Gauge: {
      HWND gauge = make(kGaugeClass, 0);
      if (gauge) win32::SetGaugeProgress(gauge, row.value);
      return gauge;
    }
    case ControlKind::CheckBox: {
      HWND box = make("BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP);
      SendMessageA(box, BM_SETCHECK, (row.flags & kChecked) ? BST_CHECKED : BST_UNCHECKED, 0);
      return box;
    }
    case ControlKind::Edit: return make("EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE);
    case ControlKind::DriveSelector: return make("COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
    case ControlKind::FolderList: return make(kFolderListClass, 0, WS_EX_CLIENTEDGE);
  }
  return nullptr;
}

// The window was moved to a screen of another DPI, or the screen's scale
// changed: the same layout at the new DPI, where Windows suggests. The new
// fonts are in the controls before the old ones are deleted.
void WizardWindow::OnDpiChanged(int dpi, const RECT& suggested) {
  dpi_ = dpi;
  Font font = MakeFont(FW_NORMAL, dpi_), boldFont = MakeFont(FW_BOLD, dpi_);
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, Scaled(kClientWidth), Scaled(kClientHeight),
               SWP_NOZORDER | SWP_NOACTIVATE);
  for (const ControlRow& row : FormControls()) {
    HWND control = Control(row.id);
    if (!control || control == window_) continue;
    SetWindowPos(control, nullptr, Scaled(row.x), Scaled(row.y), Scaled(row.width), Scaled(DesignHeight(row)),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>((row.kind == ControlKind::BoldLabel ? boldFont : font).Get()),
                 TRUE);
  }
  font_ = std::move(font);
  boldFont_ = std::move(boldFont);
  if (!images_.empty()) AssignButtonImages();
  InvalidateRect(window_, nullptr, TRUE);
}

void WizardWindow::AddTooltip(HWND control, const char* hint) {
  TTTOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V2_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = const_cast<char*>(hint);
  SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

HWND WizardWindow::Control(ControlId id) const {
  auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : found->second;
}

void WizardWindow::ShowPage(ControlId page) {
  activePage_ = page;
  for (ControlId each : kPages)
    if (each != page) ShowWindow(Control(each), SW_HIDE);
  ShowWindow(Control(page), SW_SHOW);
  // The keyboard focus stays where it was, so a reader would say nothing of the new page.
  if (HWND mainText = Control(MainTextOf(page))) NotifyWinEvent(EVENT_OBJECT_FOCUS, mainText, OBJID_CLIENT, CHILDID_SELF);
}

void WizardWindow::SetText(ControlId id, const std::string& text) {
  // Like the edit's own text property, an unchanged text raises no change event.
  if (Text(id) == text) return;
  SetWindowTextA(Control(id), text.c_str());
}

std::string WizardWindow::Text(ControlId id) const {
  HWND control = Control(id);
  std::string text(static_cast<size_t>(GetWindowTextLengthA(control)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

void WizardWindow::SetEnabled(ControlId id, bool enabled) { EnableWindow(Control(id), enabled); }
bool WizardWindow::Enabled(ControlId id) const { return IsWindowEnabled(Control(id)) != FALSE; }

// A panel that is shown goes on top of its siblings: the chooser covers the
// Choose button it shares a corner with.
void WizardWindow::SetVisible(ControlId id, bool visible) {
  HWND control = Control(id);
  if (visible) SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ShowWindow(control, visible ? SW_SHOW : SW_HIDE);
}

bool WizardWindow::Visible(ControlId id) const {
  return (GetWindowLongA(Control(id), GWL_STYLE) & WS_VISIBLE) != 0;
}

std::string WizardWindow::OpenedFolder(ControlId) const { return folderList_.Opened(); }
void WizardWindow::OpenFolder(ControlId, const std::string& path) { folderList_.Open(path); }

bool WizardWindow::Checked(ControlId id) const {
  return SendMessageA(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void WizardWindow::SetPicture(ControlId id, const Bitmap& picture) { SetPictureBitmap(Control(id), picture); }
void WizardWindow::SetRichText(ControlId id, std::string_view bytes) { LoadRichText(Control(id), bytes); }
void WizardWindow::SetGaugeMax(ControlId id, int maximum) { win32::SetGaugeMax(Control(id), maximum); }
void WizardWindow::SetGaugeProgress(ControlId id, int progress) { win32::SetGaugeProgress(Control(id), progress); }

void WizardWindow::AssignButtonImages() {
  images_.clear();
  greyedImages_.clear();
  for (int index = 0; index < kButtonImageCount; ++index) {
    images_.push_back(MakeScaledDib(ButtonImage(index, FaceColour()), Scaled(kButtonImageSize)));
    greyedImages_.push_back(MakeScaledDib(GreyedButtonImage(index, FaceColour()), Scaled(kButtonImageSize)));
  }
  for (const ControlRow& row : FormControls())
    if (row.kind == ControlKind::ImageButton)
      SetButtonImages(Control(row.id), images_[row.image].Get(), greyedImages_[row.image].Get());
}

DialogButton WizardWindow::ShowDialog(const MessageDialog& dialog) {
  return RunMessageDialog(window_, font_.Get(), dialog);
}

void WizardWindow::ShowPlainMessage(const std::string& text) { ShowPlainBox(window_, text); }
void WizardWindow::ShowGeneralError(const std::string& text) { ShowErrorBox(window_, text); }
void WizardWindow::RequestQuit() { PostQuitMessage(0); }

// Set when the run begins rather than when the session's end is asked, as
// Windows wants it, so that its own shutdown screen already names the run.
void WizardWindow::BeginRun(const std::string& reason) {
  running_ = true;
  SetSessionEndBlock(window_, reason);
}

void WizardWindow::EndRun() noexcept {
  running_ = false;
  ClearSessionEndBlock(window_);
}

}  // namespace varnel::win32
