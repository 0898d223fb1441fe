#pragma once
// A picture control: stretches its picture over the whole box, or draws it
// at its own size from the top-left corner (cut off at the box's edges).
// Without a picture it shows its background colour.

#include <windows.h>

#include "package/Bitmap.h"

namespace varnel::win32 {

inline constexpr const char* kPictureClass = "VarnelPicture";

void RegisterPictureClass(HINSTANCE instance);
void SetPictureMode(HWND picture, bool stretch, COLORREF background);
// Keeps a copy; an empty bitmap clears the picture.
void SetPictureBitmap(HWND picture, const Bitmap& bitmap);

}  // namespace varnel::win32
