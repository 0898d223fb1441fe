#pragma once
// Panels and pages: windows that hold controls, paint the button-face
// background (the icon frame paints black) and draw the bevel boxes and rules
// that the form table places on them. The bevels are not windows of their
// own, so they never cover a sibling. Commands from the controls inside are
// passed up to the wizard window.

#include <windows.h>

#include "ui/FormLayout.h"

namespace varnel::win32 {

inline constexpr const char* kContainerClass = "VarnelContainer";

void RegisterContainerClass(HINSTANCE instance);

// The messages every container answers alike, the wizard window included:
// painting its background and bevels, and colouring its static controls.
// Returns false for any other message.
bool HandleContainerMessage(HWND window, ControlId id, UINT message, WPARAM wParam, LRESULT& result);

}  // namespace varnel::win32
