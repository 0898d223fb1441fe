#include <windows.h>
#include <io.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "HostProcess.h"

namespace varnel {

std::filesystem::path OwnExecutable() {
  // The name is cut short without an error when the buffer is too small.
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) throw std::runtime_error("cannot find varnel's own file: error " + std::to_string(GetLastError()));
    if (length < name.size()) return std::filesystem::path(name.substr(0, length));
    name.resize(name.size() * 2);
  }
}

bool ErrorStreamIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

}  // namespace varnel
