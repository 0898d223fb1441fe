#pragma once
// Letter case is folded for ASCII letters only: keys and the uninstaller's name
// are ASCII, and folding bytes of the ANSI code page would depend on the machine.

#include <string_view>

namespace varnel {

constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

}  // namespace varnel
