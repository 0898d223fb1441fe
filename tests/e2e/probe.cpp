// Reads the state of a running wizard for the end-to-end script: where a
// window or control is on the screen, whether it is visible, and its text.
// It only looks; the script clicks with real X mouse events.
//
//   probe window TITLE            -> x y width height visible
//   probe control TITLE NAME      -> x y width height visible   (NAME: a form control)
//   probe text TITLE NAME         -> the control's text
//   probe enabled TITLE NAME      -> 1 when the control takes input, else 0
//   probe child TITLE CAPTION     -> x y width height visible   (first child with that text)
//   probe texts TITLE             -> the texts of every child window, one a line
//   probe focus TITLE             -> the name of the form control with the keyboard focus
//   probe hit TITLE X Y           -> the name of the form control at that screen point
//   probe row TITLE TEXT          -> x y width height visible   (the folder list's row with that text)
//   probe marked TITLE            -> the text of the folder list's marked row
//   probe owner TITLE             -> the title of the window that owns it
// Exits 1 when the window or control is not there.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ui/FormLayout.h"

namespace {

using varnel::ControlId;

struct Named {
  const char* name;
  ControlId id;
};

#define NAMED(id) {#id, ControlId::id}
const Named kControls[] = {
    NAMED(imgSplash), NAMED(panIcon), NAMED(imgIcon), NAMED(labTitle), NAMED(labCompany),
    NAMED(tabIntro), NAMED(tabLicense), NAMED(tabFolder), NAMED(tabInstalling),
    NAMED(tabInstalled), NAMED(tabUninstall), NAMED(tabUninstalled),
    NAMED(richAbout), NAMED(labWelcome), NAMED(Label11), NAMED(btnShowLicense), NAMED(btnExit),
    NAMED(Label8), NAMED(richLicense), NAMED(btnAccept), NAMED(btnExit2),
    NAMED(Label4), NAMED(btnChoose), NAMED(panChoose), NAMED(DriveComboBox1), NAMED(DirectoryListBox1),
    NAMED(edtFolder), NAMED(Label1), NAMED(labInstallTo),
    NAMED(btnGoInstall), NAMED(btnExit3),
    NAMED(Label5), NAMED(mtrProgress), NAMED(labInstallingFile), NAMED(btnExit4),
    NAMED(Label7), NAMED(chkRunProgram), NAMED(Gauge1), NAMED(btnComplete),
    NAMED(labUninstall), NAMED(Label2), NAMED(btnUninstall), NAMED(btnCancel),
    NAMED(labUninstall2), NAMED(labTraces), NAMED(mtrUninstall), NAMED(btnUninstallExit),
};
#undef NAMED

// Asks a window of the installer, giving up after two seconds: a window
// whose thread does not answer (one being torn down, say) must not hang the
// probe. Gives 0 when there was no answer. `wide` asks in UTF-16.
LRESULT Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool wide = false) {
  const auto send = wide ? SendMessageTimeoutW : SendMessageTimeoutA;
  DWORD_PTR answer = 0;
  if (!send(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 2000, &answer)) return 0;
  return static_cast<LRESULT>(answer);
}

std::string TextOf(HWND window) {
  char text[4096];
  const LRESULT length = Ask(window, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text));
  return std::string(text, static_cast<size_t>(length));
}

struct Search {
  int id = 0;
  const char* caption = nullptr;
  HWND found = nullptr;
};

BOOL CALLBACK Match(HWND child, LPARAM cookie) {
  Search& search = *reinterpret_cast<Search*>(cookie);
  const bool hit = search.caption ? TextOf(child) == search.caption : GetDlgCtrlID(child) == search.id;
  if (hit) search.found = child;
  return !hit;
}

BOOL CALLBACK PrintText(HWND child, LPARAM) {
  std::printf("%s\n", TextOf(child).c_str());
  return TRUE;
}

int PrintPlace(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  std::printf("%ld %ld %ld %ld %d\n", rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
              IsWindowVisible(window) ? 1 : 0);
  return 0;
}

HWND FindControl(HWND top, const char* name) {
  for (const Named& control : kControls) {
    if (std::strcmp(control.name, name) != 0) continue;
    Search search;
    search.id = static_cast<int>(control.id);
    EnumChildWindows(top, Match, reinterpret_cast<LPARAM>(&search));
    return search.found;
  }
  return nullptr;
}

// The name of the form control that is the window or holds it.
int PrintName(HWND top, HWND window) {
  for (HWND at = window; at && at != top; at = GetParent(at)) {
    const int id = GetDlgCtrlID(at);
    for (const Named& control : kControls)
      if (static_cast<int>(control.id) == id) {
        std::printf("%s\n", control.name);
        return 0;
      }
  }
  std::printf("%d\n", window ? GetDlgCtrlID(window) : 0);
  return 0;
}

int PrintFocus(HWND top) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &info) || !info.hwndFocus) return 1;
  return PrintName(top, info.hwndFocus);
}

// The list box inside the folder list. The box and the list box inside it
// share the control's id; either may be found first.
HWND FolderRows(HWND top) {
  HWND list = FindControl(top, "DirectoryListBox1");
  char className[16] = {};
  GetClassNameA(list, className, sizeof(className));
  if (list && lstrcmpiA(className, "LISTBOX") != 0) list = FindWindowExA(list, nullptr, "LISTBOX", nullptr);
  return list;
}

// Asked across processes, the list box answers in UTF-16 whichever way it is
// asked, so ask that way. Empty for a row too long to be a folder name.
std::string RowText(HWND list, LRESULT item) {
  wchar_t wide[MAX_PATH] = {};
  char row[MAX_PATH * 2] = {};
  if (Ask(list, LB_GETTEXTLEN, item, 0, true) >= MAX_PATH) return {};
  Ask(list, LB_GETTEXT, item, reinterpret_cast<LPARAM>(wide), true);
  WideCharToMultiByte(CP_ACP, 0, wide, -1, row, sizeof(row), nullptr, nullptr);
  return row;
}

// The rows are 16 pixels each from the top of the list's client area,
// counted from the first row scrolled into view.
int PrintRow(HWND top, const char* text) {
  HWND list = FolderRows(top);
  if (!list) return 1;
  const LRESULT count = Ask(list, LB_GETCOUNT, 0, 0);
  for (LRESULT item = 0; item < count; ++item) {
    if (RowText(list, item) != text) continue;
    RECT client;
    GetClientRect(list, &client);
    const int height = static_cast<int>(Ask(list, LB_GETITEMHEIGHT, 0, 0));
    POINT corner{0, static_cast<int>(item - Ask(list, LB_GETTOPINDEX, 0, 0)) * height};
    const bool shown = corner.y >= 0 && corner.y + height <= client.bottom;
    ClientToScreen(list, &corner);
    std::printf("%ld %ld %ld %d %d\n", corner.x, corner.y, client.right, height, shown ? 1 : 0);
    return 0;
  }
  return 1;
}

// The text of the folder list's marked row: a click on a row marks it
// before anything else comes of it.
int PrintMarked(HWND top) {
  HWND list = FolderRows(top);
  if (!list) return 1;
  const LRESULT marked = Ask(list, LB_GETCURSEL, 0, 0);
  if (marked < 0) return 1;
  std::printf("%s\n", RowText(list, marked).c_str());
  return 0;
}

// Message boxes share the application title with the task-bar entry, a
// zero-sized window of its own class: look past it.
HWND FindTopWindow(const char* title) {
  HWND window = nullptr;
  while ((window = FindWindowExA(nullptr, window, nullptr, title)) != nullptr) {
    char className[64] = {};
    GetClassNameA(window, className, sizeof(className));
    if (std::strcmp(className, "VarnelTaskbarEntry") != 0) return window;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string command = argv[1];
  HWND top = FindTopWindow(argv[2]);
  if (!top) return 1;
  if (command == "window") return PrintPlace(top);
  if (command == "owner") {
    std::printf("%s\n", TextOf(GetWindow(top, GW_OWNER)).c_str());
    return 0;
  }
  if (command == "focus") return PrintFocus(top);
  if (command == "marked") return PrintMarked(top);
  if (command == "texts") {
    EnumChildWindows(top, PrintText, 0);
    return 0;
  }
  if (argc < 4) return 2;
  if (command == "row") return PrintRow(top, argv[3]);
  if (command == "hit" && argc >= 5) return PrintName(top, WindowFromPoint(POINT{std::atol(argv[3]), std::atol(argv[4])}));
  if (command == "child") {
    Search search;
    search.caption = argv[3];
    EnumChildWindows(top, Match, reinterpret_cast<LPARAM>(&search));
    return search.found ? PrintPlace(search.found) : 1;
  }
  HWND control = FindControl(top, argv[3]);
  if (!control) return 1;
  if (command == "control") return PrintPlace(control);
  if (command == "text") {
    std::printf("%s", TextOf(control).c_str());
    return 0;
  }
  if (command == "enabled") {
    std::printf("%d\n", IsWindowEnabled(control) ? 1 : 0);
    return 0;
  }
  return 2;
}
