#pragma once
// A function of user32 that older Windows, or Wine, may lack, looked up at
// run time instead of imported: nullptr when it is not there.

#include <windows.h>

namespace varnel::win32 {

template <class Function>
Function User32Function(const char* name) {
  HMODULE user32 = GetModuleHandleA("user32.dll");
  return user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name))) : nullptr;
}

}  // namespace varnel::win32
