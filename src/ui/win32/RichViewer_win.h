#pragma once
// Read-only rich-text viewers on the button face. The about viewer takes no
// input at all: the mouse passes through it to its disabled panel, it has no
// scroll bars and no tab stop. The licence viewer can be focused, scrolled,
// selected and copied, and shows its scroll bar only when the text is taller
// than its box.

#include <windows.h>

#include <string_view>

namespace varnel::win32 {

// Loads the system's rich-edit library; false when it is missing.
bool LoadRichEditLibrary();

HWND CreateAboutViewer(HWND parent, int id, int x, int y, int width, int height);
HWND CreateLicenceViewer(HWND parent, int id, int x, int y, int width, int height);

// RTF when the bytes are RTF that the control accepts, plain text otherwise.
void LoadRichText(HWND viewer, std::string_view bytes);

}  // namespace varnel::win32
