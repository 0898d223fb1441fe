// Case folding is the program's one place for comparing without regard to
// case: keys, the uninstaller's name, paths and drive letters all rely on it.

#include <gtest/gtest.h>

#include "package/AsciiCase.h"

namespace varnel {
namespace {

// Catches: a range off by one at either end of the letters, or folding that
// touches bytes of the ANSI code page (Ä and ä are 0xC4 and 0xE4 in 1252, and
// a locale-aware fold would pair them on one machine and not on another).
TEST(AsciiCase, FoldsTheAsciiLettersOnly) {
  struct Case {
    char c, lower, upper;
    bool letter;
  } cases[] = {
      {'@', '@', '@', false}, {'A', 'a', 'A', true}, {'Z', 'z', 'Z', true},
      {'[', '[', '[', false}, {'`', '`', '`', false}, {'a', 'a', 'A', true},
      {'z', 'z', 'Z', true},  {'{', '{', '{', false}, {'\xC4', '\xC4', '\xC4', false},
      {'\xE4', '\xE4', '\xE4', false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AsciiLower(c.c), c.lower) << int(c.c);
    EXPECT_EQ(AsciiUpper(c.c), c.upper) << int(c.c);
    EXPECT_EQ(IsAsciiLetter(c.c), c.letter) << int(c.c);
  }
  EXPECT_EQ(AsciiLowerText("UnInstall.EXE \xC4"), "uninstall.exe \xC4");
  EXPECT_TRUE(EqualsIgnoringCase("C:\\Program Files", "c:\\PROGRAM FILES"));
  EXPECT_FALSE(EqualsIgnoringCase("\xC4", "\xE4"));
  EXPECT_FALSE(EqualsIgnoringCase("abc", "abcd"));
}

}  // namespace
}  // namespace varnel
