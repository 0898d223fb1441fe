#pragma once
// The three looks of message box: the typed box with its symbol, title and
// the buttons the caller names (a dialog built in code, since the system's
// boxes offer neither an "&Abort"-only box nor Esc answering "&No"), the plain
// box and the general error box.

#include <windows.h>

#include <string>

#include "ui/MessageDialog.h"

namespace varnel::win32 {

inline constexpr const char* kApplicationTitle = "Installer";

DialogButton RunMessageDialog(HWND owner, HFONT font, const MessageDialog& dialog);
void ShowPlainBox(HWND owner, const std::string& text);
void ShowErrorBox(HWND owner, const std::string& text);

}  // namespace varnel::win32
