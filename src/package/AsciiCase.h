#pragma once
// Letter case is folded for ASCII letters only, wherever the program compares
// without regard to case (keys, the uninstaller's name, paths, drive letters,
// the order of folder names): folding bytes of the ANSI code page would
// depend on the machine, and the C library's folding on the locale.

#include <string>
#include <string_view>

namespace varnel {

constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
constexpr bool IsAsciiLetter(char c) { return AsciiLower(c) != AsciiUpper(c); }

inline std::string AsciiLowerText(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = AsciiLower(c);
  return lower;
}

constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

}  // namespace varnel
