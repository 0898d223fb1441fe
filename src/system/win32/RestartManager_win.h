#pragma once
// Asks the system's restart manager which programs hold a file, by the names
// it shows users. The library is looked up when asked for: a system without
// it (or a Wine that keeps no such list) names none.

#include <windows.h>

#include <string>
#include <vector>

namespace varnel::win32 {

std::vector<std::wstring> ProgramsHoldingFile(const std::wstring& path);

}  // namespace varnel::win32
