// Splitting paths into folder and file name, in single-byte and double-byte
// code pages.

#include <gtest/gtest.h>

#include "system/PathText.h"

namespace varnel {
namespace {

struct PathCase {
  const char* path;
  const char* folder;
  const char* fileName;
};

// --- Single-byte code page: the wrong separator taken, or ":" not counted ---
constexpr PathCase kSingleByteCases[] = {
    {"C:\\Program Files\\App\\app.exe", "C:\\Program Files\\App\\", "app.exe"},
    {"C:\\App\\", "C:\\App\\", ""},                   // trailing separator stays in the folder
    {"C:app.exe", "C:", "app.exe"},                   // drive colon counts as a separator
    {"C:\\", "C:\\", ""},
    {"app.exe", "", "app.exe"},                       // no separator: no folder
    {"", "", ""},
    {"\\\\server\\share\\f.txt", "\\\\server\\share\\", "f.txt"},
    {"C:\\dir\\\\name", "C:\\dir\\\\", "name"},        // doubled separator as a listing makes it
    {"C:\\a:b\\c", "C:\\a:b\\", "c"},
    {"C:\\caf\xE9\\\x95\\", "C:\\caf\xE9\\\x95\\", ""},  // high bytes are characters of their own
};

TEST(PathText, SingleByteCodePage) {
  for (const PathCase& row : kSingleByteCases) {
    EXPECT_EQ(FolderPart(row.path, SingleByteCodePage), row.folder) << row.path;
    EXPECT_EQ(FileNamePart(row.path, SingleByteCodePage), row.fileName) << row.path;
  }
}

// --- Shift-JIS: a "\" that is the second byte of a character taken as a separator ---
// 0x95 0x5C is one character whose second byte is "\"; 0x83 0x5C likewise.
constexpr PathCase kShiftJisCases[] = {
    {"C:\\\x95\\", "C:\\", "\x95\\"},
    {"C:\\\x95\\\\app.exe", "C:\\\x95\\\\", "app.exe"},
    {"C:\\\x83\\\x95\\.txt", "C:\\", "\x83\\\x95\\.txt"},
    {"\x95\\", "", "\x95\\"},
    {"C:\\ab\\\x95", "C:\\ab\\", "\x95"},  // a lead byte at the end has no partner to take
    {"C:\\\xE0:x", "C:\\", "\xE0:x"},      // nor does ":" right after a lead byte count
};

TEST(PathText, ShiftJisNeverSplitsACharacter) {
  for (const PathCase& row : kShiftJisCases) {
    EXPECT_EQ(FolderPart(row.path, ShiftJisLeadByte), row.folder) << row.path;
    EXPECT_EQ(FileNamePart(row.path, ShiftJisLeadByte), row.fileName) << row.path;
  }
}

// --- Trailing separator: a trail byte taken for it ---
TEST(PathText, EndsWithBackslash) {
  EXPECT_TRUE(EndsWithBackslash("C:\\App\\", SingleByteCodePage));
  EXPECT_FALSE(EndsWithBackslash("C:\\App", SingleByteCodePage));
  EXPECT_FALSE(EndsWithBackslash("", SingleByteCodePage));
  EXPECT_TRUE(EndsWithBackslash("C:\\\x95\\", SingleByteCodePage));
  EXPECT_FALSE(EndsWithBackslash("C:\\\x95\\", ShiftJisLeadByte));
  EXPECT_TRUE(EndsWithBackslash("C:\\\x95\\\\", ShiftJisLeadByte));
}

TEST(PathText, ShiftJisLeadBytes) {
  EXPECT_FALSE(ShiftJisLeadByte(0x80));
  EXPECT_TRUE(ShiftJisLeadByte(0x81));
  EXPECT_TRUE(ShiftJisLeadByte(0x9F));
  EXPECT_FALSE(ShiftJisLeadByte(0xA0));  // half-width katakana are single bytes
  EXPECT_FALSE(ShiftJisLeadByte(0xDF));
  EXPECT_TRUE(ShiftJisLeadByte(0xE0));
  EXPECT_TRUE(ShiftJisLeadByte(0xFC));
  EXPECT_FALSE(ShiftJisLeadByte(0xFD));
  EXPECT_FALSE(ShiftJisLeadByte('\\'));
}

}  // namespace
}  // namespace varnel
