#pragma once
// The wizard's flat buttons: no frame until the mouse is over them, a 32 x 32
// image centred (greyed while disabled) or a caption, and never the keyboard
// focus (Enter and Esc reach them through the wizard). A click, or BM_CLICK,
// sends WM_COMMAND with BN_CLICKED to the parent like a push button, and
// screen readers see a push button named by its hint.

#include <windows.h>

namespace varnel::win32 {

inline constexpr const char* kImageButtonClass = "VarnelImageButton";

void RegisterImageButtonClass(HINSTANCE instance);
// The name a screen reader gives a button without a caption.
void SetButtonHint(HWND button, const char* hint);
// The bitmaps stay owned by the caller and must outlive the button.
void SetButtonImages(HWND button, HBITMAP normal, HBITMAP greyed);

}  // namespace varnel::win32
