/*
 * Builds the typed message box as a modal dialog from an empty in-memory template.
 * RunMessageDialog passes a DialogState on its own stack as the dialog's parameter. WM_INITDIALOG
 * stores that state in DWLP_USER and lays out every control in pixels. Each later WM_COMMAND
 * writes the chosen DialogButton back into the state before EndDialog. The two plain boxes are the
 * system's MessageBoxA with the application title.
 */
#include "ui/win32/MessageBoxes_win.h"

#include <algorithm>
#include <vector>

#include "ui/win32/Callback_win.h"
#include "ui/win32/Dpi_win.h"

namespace varnel::win32 {

namespace {

// Sizes at the design DPI; BuildDialog passes each through Scaled with the box's DPI before use.
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 8;
constexpr int kMaxTextWidth = 360;
// Button ids start well above IDOK and IDCANCEL, so id - kFirstButtonId is the index into
// dialog.buttons.
constexpr int kFirstButtonId = 1000;

// The answer starts as the Esc answer, so a box closed by any route still returns a defined
// button.
struct DialogState {
  const MessageDialog* dialog;
  HFONT font;
  DialogButton answer;
};

LPCSTR SymbolOf(DialogKind kind) {
  switch (kind) {
    case DialogKind::Warning: return IDI_WARNING;
    case DialogKind::Error: return IDI_ERROR;
    case DialogKind::Information: return IDI_INFORMATION;
    case DialogKind::Confirmation: return IDI_QUESTION;
  }
  // Reached only with a kind outside the four cases.
  return IDI_INFORMATION;
}

HWND AddChild(HWND dialog, const char* className, const char* text, DWORD style, int id, const RECT& at, HFONT font) {
  HWND child = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, at.left, at.top,
                               at.right - at.left, at.bottom - at.top, dialog,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
  SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

// DT_CALCRECT keeps the width limit and grows the height to fit the wrapped lines; the returned
// width can be narrower than maxWidth for short text.
SIZE MeasureText(HWND dialog, HFONT font, const std::string& text, int maxWidth) {
  HDC dc = GetDC(dialog);
  HGDIOBJ old = SelectObject(dc, font);
  RECT box{0, 0, maxWidth, 0};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(dialog, dc);
  return {box.right, box.bottom};
}

// Lays the box out in pixels, scaled to the DPI: symbol, text beside it, a
// row of buttons centred below; then sizes the dialog to fit and centres it
// on the screen.
void BuildDialog(HWND window, const DialogState& state) {
  const MessageDialog& dialog = *state.dialog;
  SetWindowTextA(window, DialogTitle(dialog.kind));
  const int dpi = DpiOf(window);
  const int margin = Scaled(kMargin, dpi), iconSize = Scaled(kIconSize, dpi);
  const int buttonWidth = Scaled(kButtonWidth, dpi), buttonHeight = Scaled(kButtonHeight, dpi);
  const int buttonGap = Scaled(kButtonGap, dpi);
  const SIZE text = MeasureText(window, state.font, dialog.text, Scaled(kMaxTextWidth, dpi));
  const int textLeft = margin + iconSize + margin;
  // Text shorter than the symbol is centred beside it: a 32-pixel icon and 13-pixel text start the
  // text 9 pixels below the margin, while taller text starts at the margin.
  const int textTop = margin + std::max(0, (iconSize - static_cast<int>(text.cy)) / 2);
  HWND symbol = AddChild(window, "STATIC", "", SS_ICON, -1, {margin, margin, margin + iconSize, margin + iconSize},
                         state.font);
  SendMessageA(symbol, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, SymbolOf(dialog.kind))), 0);
  AddChild(window, "STATIC", dialog.text.c_str(), SS_LEFT | SS_NOPREFIX, -1,
           {textLeft, textTop, textLeft + text.cx, textTop + text.cy}, state.font);

  const int buttonCount = static_cast<int>(dialog.buttons.size());
  // Two buttons at 96 DPI make 2 x 75 + 1 x 8 = 158 pixels.
  const int rowWidth = buttonCount * buttonWidth + (buttonCount - 1) * buttonGap;
  // The box is as wide as the wider of the text line and the button row, each with its margins.
  const int clientWidth = std::max(textLeft + static_cast<int>(text.cx) + margin, rowWidth + 2 * margin);
  const int buttonTop = std::max(margin + iconSize, textTop + static_cast<int>(text.cy)) + 2 * margin;
  // The row is centred: in a 300-pixel client, 158 pixels of buttons start at 71.
  int left = (clientWidth - rowWidth) / 2;
  for (int i = 0; i < buttonCount; ++i, left += buttonWidth + buttonGap) {
    const DWORD style = WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    AddChild(window, "BUTTON", ButtonCaption(dialog.buttons[i]), style, kFirstButtonId + i,
             {left, buttonTop, left + buttonWidth, buttonTop + buttonHeight}, state.font);
  }
  // The first button stays the default, so Enter answers with dialog.buttons[0].
  SendMessageA(window, DM_SETDEFID, kFirstButtonId, 0);

  RECT frame{0, 0, clientWidth, buttonTop + buttonHeight + margin};
  // The computed size is the client area; this widens it to the whole window for the caption and
  // frame.
  AdjustWindowRectEx(&frame, GetWindowLongA(window, GWL_STYLE), FALSE, GetWindowLongA(window, GWL_EXSTYLE));
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  SetWindowPos(window, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_NOZORDER);
  // Focus goes to the first button before WM_INITDIALOG returns.
  SetFocus(GetDlgItem(window, kFirstButtonId));
}

INT_PTR HandleDialogMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The pointer is null until WM_INITDIALOG stores it.
  auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrA(window, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(window, DWLP_USER, lParam);
      BuildDialog(window, *reinterpret_cast<DialogState*>(lParam));
      return FALSE;  // the focus is set
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int index = id - kFirstButtonId;
      // Esc and the caption's close button both arrive as IDCANCEL.
      if (id == IDCANCEL) {
        state->answer = EscapeAnswer(*state->dialog);
      } else if (index >= 0 && index < static_cast<int>(state->dialog->buttons.size())) {
        state->answer = state->dialog->buttons[index];
      } else {
        // Other commands go back to the dialog manager unhandled.
        return FALSE;
      }
      // The value given to EndDialog is not used; the answer travels in the state.
      EndDialog(window, 1);
      return TRUE;
    }
  }
  return FALSE;
}

// A failure leaves the message to the dialog manager; a box built only in
// part can still be closed, and answers as Esc does.
INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Shielded<INT_PTR>(FALSE, [&] { return HandleDialogMessage(window, message, wParam, lParam); });
}

// An empty dialog template; the controls are made in code, in pixels.
struct alignas(4) EmptyTemplate {
  DLGTEMPLATE header;
  WORD menu, windowClass, title;
};

}  // namespace

DialogButton RunMessageDialog(HWND owner, HFONT font, const MessageDialog& dialog) {
  DialogState state{&dialog, font, EscapeAnswer(dialog)};
  EmptyTemplate layout{};
  // Without DS_SETFONT the dialog has no template font, so each control gets the caller's font
  // through AddChild.
  layout.header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  DialogBoxIndirectParamA(GetModuleHandleA(nullptr), &layout.header, owner, DialogProc,
                          reinterpret_cast<LPARAM>(&state));
  // DialogBoxIndirectParamA returns only after EndDialog, so state.answer holds the final choice.
  return state.answer;
}

void ShowPlainBox(HWND owner, const std::string& text) { MessageBoxA(owner, text.c_str(), kApplicationTitle, MB_OK); }

void ShowErrorBox(HWND owner, const std::string& text) {
  MessageBoxA(owner, text.c_str(), kApplicationTitle, MB_OK | MB_ICONERROR);
}

}  // namespace varnel::win32
