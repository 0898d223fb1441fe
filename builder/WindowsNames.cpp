#include "WindowsNames.h"

#include <algorithm>

#include "CodePage.h"
#include "package/AsciiCase.h"

namespace varnel {
namespace {

// The upper-case letter, for the scripts of the code pages the builder writes.
char32_t UpperCase(char32_t c) {
  if (c < 0x80) return static_cast<char32_t>(AsciiUpper(static_cast<char>(c)));
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // à … þ
  if (c == 0xFF) return 0x178;                                // ÿ
  if (c == 0xB5) return 0x39C;                                // the micro sign is a Greek mu
  if (c >= 0x100 && c <= 0x17F) {
    // Latin Extended-A pairs an upper-case letter with the next code point;
    // two runs start on an odd one, and a few letters have no pair.
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    const bool startsOdd = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    return (c % 2 == 1) != startsOdd ? c - 1 : c;
  }
  if (c == 0x1A1 || c == 0x1B0) return c - 1;  // ơ ư
  if (c == 0x3AC) return 0x386;                // ά
  if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
  if (c == 0x3C2) return 0x3A3;  // final sigma
  if (c >= 0x3B1 && c <= 0x3CB) return c - 0x20;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  if (c == 0x491) return 0x490;  // ґ
  return c;
}

// The name a device takes whatever extension follows it: the text before the
// first dot, blanks at its end dropped as Windows drops them.
bool IsDeviceName(std::string_view name) {
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  const std::string lower = AsciiLowerText(base);
  for (const char* device : {"con", "prn", "aux", "nul"})
    if (lower == device) return true;
  if (lower.size() < 4 || (lower.substr(0, 3) != "com" && lower.substr(0, 3) != "lpt")) return false;
  const std::string_view number = std::string_view(lower).substr(3);
  // A digit, or the superscripts ¹ ² ³, which Windows reads as digits here.
  return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xC2\xB9" ||
         number == "\xC2\xB2" || number == "\xC2\xB3";
}

}  // namespace

std::string WhyNotInAWindowsName(std::string_view text) {
  if (IsDeviceName(text)) return "is the name of a Windows device";
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 32) return "contains a control character";
    if (std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos)
      return std::string("contains \"") + c + "\", which Windows does not allow in names";
  }
  return {};
}

std::string WhyNotAWindowsName(std::string_view name) {
  std::string why = WhyNotInAWindowsName(name);
  if (why.empty() && !name.empty() && (name.back() == '.' || name.back() == ' '))
    why = "ends in a dot or a blank, which Windows drops from names";
  return why;
}

long RoomForInstallFolder(std::string_view relativePath) {
  constexpr long kLongestPath = 259, kLongestFolder = 247;
  const long path = static_cast<long>(relativePath.size());
  // The installation folder is joined to the relative path by one "\".
  long room = kLongestPath - 1 - path;
  const std::size_t folder = relativePath.rfind('\\');
  if (folder != std::string_view::npos) room = std::min(room, kLongestFolder - 1 - static_cast<long>(folder));
  return room;
}

std::u32string WindowsNameKey(std::string_view name) {
  std::u32string key = DecodeUtf8(name);
  for (char32_t& c : key) c = UpperCase(c);
  return key;
}

}  // namespace varnel
