#include "ui/win32/SessionEnd_win.h"

#include "ui/win32/User32Function_win.h"

namespace varnel::win32 {

void SetSessionEndBlock(HWND window, const std::string& reason) {
  using Create = BOOL(WINAPI*)(HWND, LPCWSTR);
  const auto create = User32Function<Create>("ShutdownBlockReasonCreate");
  if (!create || !window) return;
  // The reason is taken in UTF-16 only; the product's name is in the ANSI code page.
  const int length = MultiByteToWideChar(CP_ACP, 0, reason.c_str(), -1, nullptr, 0);
  if (length <= 0) return;
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, reason.c_str(), -1, wide.data(), length);
  create(window, wide.c_str());
}

void ClearSessionEndBlock(HWND window) noexcept {
  using Destroy = BOOL(WINAPI*)(HWND);
  if (const auto destroy = User32Function<Destroy>("ShutdownBlockReasonDestroy"); destroy && window) destroy(window);
}

}  // namespace varnel::win32
