#pragma once
// Names the end user's Windows can create: what a file or folder name may
// not be, how Windows compares names, and how long a path inside the
// installation folder may grow. Names are UTF-8, as the vendor's system
// gives them.

#include <cstddef>
#include <string>
#include <string_view>

namespace varnel {

// Why Windows cannot create a file or folder of this one name: a device name
// (CON, NUL, COM1, LPT1, … with or without an extension), a character of
// < > : " / \ | ? * or a control character, a final dot or blank. Empty when
// it can.
std::string WhyNotAWindowsName(std::string_view name);
// The same for a text that names things with an extension added or a final
// dot dropped alike (the product's name, a shortcut's): all but the last rule.
std::string WhyNotInAWindowsName(std::string_view text);

// The name with its letters in one case, as Windows folds them when it
// compares names (Latin, Greek and Cyrillic letters); two names with equal
// keys are one file there. Raises CodePageError for text that is not UTF-8.
std::u32string WindowsNameKey(std::string_view name);

// Windows paths stop short of 260 characters, folder paths of 248 (room is
// kept for an 8.3 name inside). How long the installation folder may be for
// a file at this relative path ("\"-separated, one byte per character) to
// stay within both: less than kShortestInstallFolder (C:\A) when no folder
// a user can choose would do.
long RoomForInstallFolder(std::string_view relativePath);
inline constexpr long kShortestInstallFolder = 4;
// Above this many characters a relative path leaves the user little room.
inline constexpr std::size_t kRelativePathWarning = 200;

}  // namespace varnel
