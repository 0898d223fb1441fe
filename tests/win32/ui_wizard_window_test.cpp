// Errors raised inside the real window's procedures: they reach the form's
// error report and the program goes on, where an exception unwinding through
// user32's frames would end the process. Every message here is sent the way
// the controls send theirs, through the custom controls' own procedures.

#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "contract/ServicesBench.h"
#include "install/GeneralError.h"
#include "ui/win32/Callback_win.h"
#include "ui/win32/WizardWindow_win.h"

// Allocation failure on demand, for the whole test program: while armed,
// every operator new throws std::bad_alloc. Unarmed it is malloc.
namespace {
std::atomic<bool> failAllocations{false};
}  // namespace

void* operator new(std::size_t size) {
  if (!failAllocations)
    if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
// Not inlined: GCC would see the free of a block from operator new and warn,
// not knowing that this operator new is malloc.
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace varnel {
namespace {

// Handlers that count the clicks that reach them; the licence button's
// handler fails. Errors are recorded without allocating, so even those of an
// allocation failure are kept.
class ProbeHandlers final : public FormHandlers {
 public:
  ProbeHandlers() { reported.reserve(8); }

  void btnShowLicenseClick() override { throw std::runtime_error("The licence cannot be read"); }
  void btnAcceptClick() override { ++accepted; }
  void btnExitClick() override { ++exits; }
  void FormCreate() override {}
  void btnGoInstallClick() override { ++installs; }
  void btnCompleteClick() override {}
  void btnCancelClick() override {}
  void btnUninstallClick() override {}
  void btnUninstallExitClick() override {}
  void DirectoryListBox1Change() override {}
  void btnChooseClick() override {}
  void edtFolderChange() override {}

  int accepted = 0;
  int exits = 0;
  int installs = 0;
  std::vector<std::exception_ptr> reported;

 protected:
  void ReportUnhandled(std::exception_ptr error) noexcept override {
    if (reported.size() < reported.capacity()) reported.push_back(error);
  }
};

class WizardWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bench_ = contract::MakeServicesBench("WizardWindow");
    startFolder_ = svc().CurrentFolder();
    ASSERT_TRUE(svc().CreateFolder(bench_->Folder() + "\\Sub"));
    ASSERT_TRUE(svc().SetCurrentFolder(bench_->Folder()));
    window_ = std::make_unique<win32::WizardWindow>(svc());
    ASSERT_TRUE(window_->Create());
    window_->Start(handlers_);
  }
  void TearDown() override {
    window_.reset();
    svc().SetCurrentFolder(startFolder_);
  }

  Services& svc() { return bench_->services(); }

  HWND Control(ControlId id) const {
    const ControlId parent = RowOf(id).parent;
    return GetDlgItem(parent == ControlId::frmInstall ? window_->Handle() : Control(parent), static_cast<int>(id));
  }
  // What a system control tells its parent when the user acts on it.
  static void Notify(HWND sender, ControlId id, int notification) {
    SendMessageA(GetParent(sender), WM_COMMAND, MAKEWPARAM(static_cast<int>(id), notification),
                 reinterpret_cast<LPARAM>(sender));
  }
  void Click(ControlId id) { SendMessageA(Control(id), BM_CLICK, 0, 0); }

  std::unique_ptr<contract::ServicesBench> bench_;
  std::string startFolder_;
  ProbeHandlers handlers_;
  std::unique_ptr<win32::WizardWindow> window_;
};

// Catches: a handler's error let through the window procedure (the process
// ends) or dropped without a report; a window that stops raising events after it.
TEST_F(WizardWindowTest, HandlerErrorIsReportedAndTheWindowGoesOn) {
  Click(ControlId::btnShowLicense);
  ASSERT_EQ(handlers_.reported.size(), 1u);
  EXPECT_EQ(ErrorMessage(handlers_.reported[0]), "The licence cannot be read");
  Click(ControlId::btnAccept);
  EXPECT_EQ(handlers_.accepted, 1);
}

// Catches: what the folder list and the drive selector do on their own left
// outside the error report, so an allocation failure while they list or open
// a folder unwinds through user32 and ends the process; a failure that leaves
// the list and the process's current folder apart.
TEST_F(WizardWindowTest, AllocationFailureInTheFolderChooserIsReported) {
  HWND selector = Control(ControlId::DriveComboBox1);
  const LRESULT count = SendMessageA(selector, CB_GETCOUNT, 0, 0);
  for (LRESULT item = 0; item < count; ++item)
    if (SendMessageA(selector, CB_GETITEMDATA, item, 0) == 'C') SendMessageA(selector, CB_SETCURSEL, item, 0);
  HWND rows = GetWindow(Control(ControlId::DirectoryListBox1), GW_CHILD);
  SendMessageA(rows, LB_SETCURSEL, 2, 0);  // C:\, the test folder, then its Sub

  const struct {
    const char* action;
    HWND sender;
    ControlId control;
    int notification;
  } cases[] = {
      {"drive chosen", selector, ControlId::DriveComboBox1, CBN_SELCHANGE},
      {"folder row double-clicked", rows, ControlId::DirectoryListBox1, LBN_DBLCLK},
  };
  for (const auto& c : cases) {
    handlers_.reported.clear();
    failAllocations = true;
    Notify(c.sender, c.control, c.notification);
    failAllocations = false;
    ASSERT_FALSE(handlers_.reported.empty()) << c.action;
    for (const std::exception_ptr& error : handlers_.reported)
      EXPECT_THROW(std::rethrow_exception(error), std::bad_alloc) << c.action;
    EXPECT_EQ(window_->OpenedFolder(ControlId::DirectoryListBox1), bench_->Folder()) << c.action;
    EXPECT_EQ(svc().CurrentFolder(), bench_->Folder()) << c.action;
  }
  Notify(rows, ControlId::DirectoryListBox1, LBN_DBLCLK);
  EXPECT_EQ(window_->OpenedFolder(ControlId::DirectoryListBox1), bench_->Folder() + "\\Sub");
}

// Catches: a close request handled by default, which destroys the window
// (and the controls a run is using) without the exit question; a session
// allowed to end in the middle of a run, or refused once it is over.
TEST_F(WizardWindowTest, CloseRequestsAskAndNeverDestroyTheWindow) {
  HWND window = window_->Handle();
  window_->ShowPage(ControlId::tabInstalling);
  SendMessageA(window, WM_CLOSE, 0, 0);
  SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  SendMessageA(GetWindow(window, GW_OWNER), WM_CLOSE, 0, 0);  // the task bar's Close
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(handlers_.exits, 3);

  // The session's end: refused during a run, which a forced end does not
  // cut short by a quit either; outside a run the program is asked to end.
  MSG quit;
  auto quitPosted = [&] { return PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE; };
  window_->BeginRun("Installing Sample Tool");
  EXPECT_FALSE(SendMessageA(window, WM_QUERYENDSESSION, 0, 0));
  SendMessageA(window, WM_ENDSESSION, TRUE, 0);
  EXPECT_FALSE(quitPosted());
  window_->EndRun();
  EXPECT_TRUE(SendMessageA(window, WM_QUERYENDSESSION, 0, 0));
  SendMessageA(window, WM_ENDSESSION, TRUE, 0);
  EXPECT_TRUE(quitPosted());
  EXPECT_TRUE(IsWindow(window));

  // While a box is open the wizard is disabled: the box has the say.
  EnableWindow(window, FALSE);
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(handlers_.exits, 3);
}

// Catches: a control's object looked up through a handle whose window is
// gone (a page fault, which nothing can catch), or through a handle Windows
// has given to a window of another class since.
TEST_F(WizardWindowTest, ControlsGoneUnderTheViewAreLeftAlone) {
  DestroyWindow(Control(ControlId::mtrProgress));
  window_->SetGaugeMax(ControlId::mtrProgress, 10);
  window_->SetGaugeProgress(ControlId::mtrProgress, 5);
  DestroyWindow(window_->Handle());
  for (const ControlRow& row : FormControls()) {
    window_->SetText(row.id, "gone");
    window_->SetEnabled(row.id, true);
    EXPECT_FALSE(window_->Enabled(row.id));
  }
  window_->SetGaugeProgress(ControlId::Gauge1, 50);
  window_->SetPicture(ControlId::imgSplash, Bitmap{});
  window_->AssignButtonImages();
  window_->ShowPage(ControlId::tabFolder);
  window_->BeginRun("Installing Sample Tool");
  window_->EndRun();
  EXPECT_EQ(window_->Handle(), nullptr);
}

// What a screen reader asks of a control, as it asks it: through the
// window's accessible object.
class ReaderView {
 public:
  explicit ReaderView(HWND control) {
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&object_))))
      object_ = nullptr;
  }
  ~ReaderView() {
    if (object_) object_->Release();
  }
  ReaderView(const ReaderView&) = delete;
  ReaderView& operator=(const ReaderView&) = delete;

  bool Found() const { return object_ != nullptr; }
  std::string Name() const { return Text(&IAccessible::get_accName); }
  std::string Value() const { return Text(&IAccessible::get_accValue); }
  LONG Role() const { return Number(&IAccessible::get_accRole); }
  LONG State() const { return Number(&IAccessible::get_accState); }

 private:
  static VARIANT Self() {
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
  }
  std::string Text(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) const {
    BSTR text = nullptr;
    if (FAILED((object_->*get)(Self(), &text)) || !text) return "(none)";
    char narrow[256] = {};
    WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof(narrow) - 1, nullptr, nullptr);
    SysFreeString(text);
    return narrow;
  }
  LONG Number(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*)) const {
    VARIANT answer;
    VariantInit(&answer);
    if (FAILED((object_->*get)(Self(), &answer)) || answer.vt != VT_I4) return -1;
    return answer.lVal;
  }

  IAccessible* object_ = nullptr;
};

// Catches: image buttons a screen reader cannot name or tell from the
// window around them (no name, the role of a plain client area), a disabled
// one announced as usable, and a gauge without its percentage.
TEST_F(WizardWindowTest, ReadersSeeNamedPushButtonsAndTheGaugesValue) {
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  window_->SetEnabled(ControlId::btnUninstallExit, false);
  for (const ControlRow& row : FormControls()) {
    if (row.kind != ControlKind::ImageButton && row.kind != ControlKind::TextButton) continue;
    const ReaderView reader(Control(row.id));
    ASSERT_TRUE(reader.Found()) << row.hint;
    const std::string name = row.kind == ControlKind::TextButton ? row.text : row.hint;
    EXPECT_EQ(reader.Name(), name);
    EXPECT_EQ(reader.Role(), ROLE_SYSTEM_PUSHBUTTON) << name;
    const bool disabled = row.id == ControlId::btnUninstallExit;
    EXPECT_EQ((reader.State() & STATE_SYSTEM_UNAVAILABLE) != 0, disabled) << name;
  }
  window_->SetGaugeMax(ControlId::mtrProgress, 200);
  window_->SetGaugeProgress(ControlId::mtrProgress, 100);
  const struct {
    ControlId gauge;
    const char* value;
  } gauges[] = {{ControlId::mtrProgress, "50%"}, {ControlId::Gauge1, "100%"}, {ControlId::mtrUninstall, "0%"}};
  for (const auto& g : gauges) {
    const ReaderView reader(Control(g.gauge));
    ASSERT_TRUE(reader.Found()) << g.value;
    EXPECT_EQ(reader.Role(), ROLE_SYSTEM_PROGRESSBAR) << g.value;
    EXPECT_EQ(reader.Value(), g.value);
  }
  CoUninitialize();
}

// The windows for which this process raised one accessibility event, in
// the order raised; events reach the hook through the message queue.
class WinEventRecorder {
 public:
  explicit WinEventRecorder(DWORD event)
      : hook_(SetWinEventHook(event, event, nullptr, Record, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT)) {
    windows().clear();
  }
  ~WinEventRecorder() {
    if (hook_) UnhookWinEvent(hook_);
  }
  WinEventRecorder(const WinEventRecorder&) = delete;
  WinEventRecorder& operator=(const WinEventRecorder&) = delete;

  bool Hooked() const { return hook_ != nullptr; }
  // Waits a little for the event about `window`; false when it did not come.
  bool Saw(HWND window) const {
    for (int round = 0; round < 20; ++round) {
      MSG message;
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
      if (!windows().empty() && windows().back() == window) return true;
      Sleep(10);
    }
    return false;
  }

 private:
  static std::vector<HWND>& windows() {
    static std::vector<HWND> seen;
    return seen;
  }
  // Called from user32: a failure to record is a missed event, never an
  // exception through user32's frames.
  static void CALLBACK Record(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
    win32::Shielded(0, [&] {
      if (object == OBJID_CLIENT && child == CHILDID_SELF) windows().push_back(window);
      return 0;
    });
  }

  HWINEVENTHOOK hook_;
};

// Catches: a page change a screen reader does not hear of, since the
// keyboard focus stays on the icon frame while the pages change.
TEST_F(WizardWindowTest, APageChangeSendsTheReaderToItsMainText) {
  const struct {
    ControlId page, mainText;
  } pages[] = {{ControlId::tabLicense, ControlId::richLicense},
               {ControlId::tabFolder, ControlId::Label4},
               {ControlId::tabInstalled, ControlId::Label7}};
  for (const auto& p : pages) {
    const WinEventRecorder focus(EVENT_OBJECT_FOCUS);
    ASSERT_TRUE(focus.Hooked());
    window_->ShowPage(p.page);
    EXPECT_TRUE(focus.Saw(Control(p.mainText))) << static_cast<int>(p.page);
  }
}

// Catches: a reader left announcing the percentage it read first.
TEST_F(WizardWindowTest, TheGaugeReportsEachChangeOfItsPercentage) {
  const WinEventRecorder change(EVENT_OBJECT_VALUECHANGE);
  ASSERT_TRUE(change.Hooked());
  window_->SetGaugeProgress(ControlId::mtrProgress, 40);
  EXPECT_TRUE(change.Saw(Control(ControlId::mtrProgress)));
}

// Catches: Enter taken from the folder chooser (where it opens a folder) or
// from a box the wizard shows, and a held Enter walking on page by page.
TEST_F(WizardWindowTest, EnterAndEscAreTakenOnlyFromTheWizardItself) {
  window_->ShowPage(ControlId::tabFolder);
  window_->SetVisible(ControlId::panChoose, true);
  auto key = [&](ControlId target, WPARAM code, LPARAM flags = 0) {
    const MSG message{Control(target), WM_KEYDOWN, code, flags | 1, 0, {}};
    return window_->TakeShortcut(message);
  };
  EXPECT_TRUE(key(ControlId::panIcon, VK_RETURN));
  EXPECT_EQ(handlers_.installs, 1);
  EXPECT_TRUE(key(ControlId::panIcon, VK_RETURN, 1 << 30)) << "a repeat is swallowed";
  EXPECT_EQ(handlers_.installs, 1);
  EXPECT_FALSE(key(ControlId::edtFolder, VK_RETURN));
  EXPECT_FALSE(key(ControlId::DriveComboBox1, VK_ESCAPE));
  EXPECT_FALSE(key(ControlId::panIcon, VK_TAB));
  EXPECT_TRUE(key(ControlId::richLicense, VK_ESCAPE));  // from any other control: the shown page's Exit
  EXPECT_EQ(handlers_.exits, 1);
  EnableWindow(window_->Handle(), FALSE);  // a box is open
  EXPECT_FALSE(key(ControlId::panIcon, VK_ESCAPE));
  EXPECT_EQ(handlers_.exits, 1);
  EXPECT_EQ(handlers_.installs, 1);
}

// Catches: a window that keeps its old size, positions or fonts when the
// screen's DPI changes under it (per-monitor awareness leaves that to the
// program), or that drifts from the form table on the way back.
TEST_F(WizardWindowTest, ADpiChangeLaysTheWindowOutAgain) {
  auto place = [&](ControlId id) {
    RECT rect;
    GetWindowRect(Control(id), &rect);
    MapWindowPoints(nullptr, GetParent(Control(id)), reinterpret_cast<POINT*>(&rect), 2);
    return std::array<LONG, 4>{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
  };
  auto fontHeight = [&](ControlId id) {
    LOGFONTA font{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(Control(id), WM_GETFONT, 0, 0)), sizeof(font), &font);
    return font.lfHeight;
  };
  auto changeDpi = [&](int dpi) {
    RECT suggested{10, 20, 10 + 596 * dpi / 96, 20 + 317 * dpi / 96};
    SendMessageA(window_->Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  };
  const struct {
    int dpi;
    std::array<LONG, 2> client;
    std::array<LONG, 4> exitButton, folderEdit;
    LONG fontHeight;
  } steps[] = {
      {144, {894, 476}, {588, 324, 57, 57}, {0, 222, 218, 32}, -16},
      {96, {596, 317}, {392, 216, 38, 38}, {0, 148, 145, 21}, -11},
  };
  for (const auto& step : steps) {
    changeDpi(step.dpi);
    RECT client;
    GetClientRect(window_->Handle(), &client);
    EXPECT_EQ((std::array<LONG, 2>{client.right, client.bottom}), step.client) << step.dpi;
    EXPECT_EQ(place(ControlId::btnExit3), step.exitButton) << step.dpi;
    EXPECT_EQ(place(ControlId::edtFolder), step.folderEdit) << step.dpi;
    EXPECT_EQ(fontHeight(ControlId::labTitle), step.fontHeight) << step.dpi;
    EXPECT_EQ(fontHeight(ControlId::Label4), step.fontHeight) << step.dpi;
  }
}

}  // namespace
}  // namespace varnel
