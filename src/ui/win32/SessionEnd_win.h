#pragma once
// Holding the end of the Windows session back while a run must not be cut
// short: the reason, naming the product, is what Windows shows the user who
// asked to sign out or shut down. Windows before Vista has no reasons, and
// neither do some of its look-alikes: the functions are looked up when
// needed, and without them the window only refuses the session's end.

#include <windows.h>

#include <string>

namespace varnel::win32 {

void SetSessionEndBlock(HWND window, const std::string& reason);
void ClearSessionEndBlock(HWND window) noexcept;

}  // namespace varnel::win32
