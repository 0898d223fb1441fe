#pragma once
// A vertical gauge: a bar in colour 14852147 that fills from the bottom up
// inside a one-pixel black frame, with the whole-number percentage and "%"
// written in its middle.

#include <windows.h>

namespace varnel::win32 {

inline constexpr const char* kGaugeClass = "VarnelGauge";

void RegisterGaugeClass(HINSTANCE instance);
void SetGaugeMax(HWND gauge, int maximum);
void SetGaugeProgress(HWND gauge, int progress);

}  // namespace varnel::win32
