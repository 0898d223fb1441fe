// Reading the control block and its values: the rules decide which keys a
// package really carries, so each row below is a way a value could be lost or
// misread.

#include <gtest/gtest.h>

#include "package/BlockReaders.h"
#include "package/BlockSequence.h"
#include "package/ControlList.h"
#include "package/Errors.h"
#include "package/FileEntry.h"
#include "package/Layout.h"
#include "package/Package.h"

namespace varnel {
namespace {

// An image positioned at the start marker's second byte, as start-up reads it.
PayloadImage ControlImage(const std::string& afterMarker) {
  const std::string bytes = StartMarker() + afterMarker;
  PayloadImage image(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  image.Seek(1);
  return image;
}

// Catches: line ends, dropped bytes and the first line read differently from
// how packages were always written.
TEST(ControlBlock, ReadsLinesByTheByteRules) {
  const std::string end = EndMarker();
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"CR LF ends lines", "\r\nA=1\r\nB=2\r\n" + end + "\r\n",
       {StartMarker(), "A=1", "B=2", end}},
      {"text before the first CR joins the marker line", "A=1\r\n" + end,
       {StartMarker() + "A=1", end}},
      {"LF alone ends nothing", "\nA=1\nB=2\n" + end, {StartMarker() + "A=1B=2" + end}},
      {"TAB and LF dropped, high bytes kept", "\r\nA=x\ty\n\xE9\r\n" + end, {StartMarker(), "A=xy\xE9", end}},
      {"reading stops right after the end marker", "\r\n" + end + "TAIL\r\nZ=9", {StartMarker(), end}},
      {"end marker interleaved with dropped bytes still ends", "\r\nd>a>t\x01>a>e>n\t>d", {StartMarker(), end}},
  };
  for (const Case& c : cases) {
    PayloadImage image = ControlImage(c.text);
    ControlList list = ReadControlBlock(image, end);
    EXPECT_EQ(list.Lines(), c.lines) << c.what;
  }
  PayloadImage stop = ControlImage("\r\n" + end + "TAIL");
  ReadControlBlock(stop, end);
  EXPECT_EQ(stop.Position(), static_cast<int64_t>(StartMarker().size() + 2 + end.size()));
}

// Catches: a package without end marker read as if it were complete.
TEST(ControlBlock, WithoutEndMarkerIsUnterminated) {
  PayloadImage image = ControlImage("\r\nAppName=x\r\nd>a>t>a>e>n");
  EXPECT_THROW(ReadControlBlock(image, EndMarker()), ControlBlockUnterminated);
}

// Catches: trimming, case-sensitive keys, a later duplicate winning, and an
// index that answers differently from reading the lines from the top: the
// first line with "=" whose key matches wins, even with an empty value, and
// the marker lines take part like any other.
TEST(ControlList, LooksUpTheFirstLineWithTheKeyIgnoringCase) {
  const ControlList list({StartMarker() + "Head=1", "appname=Tool", "AppName=Other", "Spaced =x", "Eq=a=b",
                          "NoEquals", "NoEquals=late", " Lead=y", "Empty=", "EMPTY=later", "f1=<a><1>", "F1=<b><2>",
                          "\xC9t\xE9=high", "=nameless", "Tail=z" + EndMarker()});
  struct Case {
    std::string key;
    std::string value;
  } cases[] = {
      {"AppName", "Tool"},
      {"APPNAME", "Tool"},
      {"Spaced", ""},
      {"Spaced ", "x"},
      {"Eq", "a=b"},
      {"NoEquals", "late"},  // a line without "=" has no key
      {"Lead", ""},
      {" Lead", "y"},
      {"Empty", ""},  // the first line wins though its value is empty
      {"f1", "<a><1>"},
      {"F1", "<a><1>"},
      {"\xC9T\xE9", "high"},  // ASCII letters fold, bytes above 127 do not
      {"\xE9t\xE9", ""},
      {"", "nameless"},
      {StartMarker() + "head", "1"},
      {"Head", ""},
      {"Tail", "z" + EndMarker()},
      {"Missing", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(list.Value(c.key), c.value) << c.key;
}

// Catches: a damaged package whose end marker never comes collected to the
// end of the image, however large. A block of the greatest length is read.
TEST(ControlBlock, LongerThanAnyPackageWritesIsUnterminated) {
  const std::string end = EndMarker();
  const std::string head = "\r\nA=";
  const std::string fill(static_cast<size_t>(kMaxControlBlockBytes) - StartMarker().size() - head.size() - end.size(), 'x');
  PayloadImage longest = ControlImage(head + fill + end);
  EXPECT_EQ(ReadControlBlock(longest, end).Value("A"), fill + end);
  PayloadImage tooLong = ControlImage(head + fill + "x" + end);
  EXPECT_THROW(ReadControlBlock(tooLong, end), ControlBlockUnterminated);
}

// Catches: a damaged package whose entries claim more than the format can
// count read block by block until it fails somewhere in the middle, or a
// negative size offsetting a large one. Refused: the sum is judged first.
TEST(DeclaredFiles, AddingUpPastTheFormatsLimitAreRefused) {
  struct Case {
    const char* what;
    std::vector<std::string> entries;  // f1, f2, ...
    int32_t count;
    bool refused;
  } cases[] = {
      {"the greatest product", {"<a><2147483646>", "<b><1>"}, 2, false},
      {"one byte more", {"<a><2147483647>", "<b><1>"}, 2, true},
      {"two halves", {"<a><1073741824>", "<b><1073741824>"}, 2, true},
      {"a negative size offsets nothing", {"<a><-5>", "<b><2147483647>", "<c><1>"}, 3, true},
      {"entries past the count are not read", {"<a><2147483647>", "<b><1>"}, 1, false},
      {"a size that is no number ends the count", {"<a><2147483647>", "<b><x>", "<c><1>"}, 3, false},
      {"an absent entry ends the count", {"<a><2147483647>"}, 2000000000, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = {StartMarker()};
    for (size_t i = 0; i < c.entries.size(); ++i) lines.push_back("f" + std::to_string(i + 1) + "=" + c.entries[i]);
    const ControlList list(lines);
    if (c.refused) {
      EXPECT_THROW(RefuseOversizedProduct(list, c.count), DamagedBlock) << c.what;
    } else {
      EXPECT_NO_THROW(RefuseOversizedProduct(list, c.count)) << c.what;
    }
  }
}

// Catches: a file entry split anywhere but where the stub has always split it.
TEST(FileEntry, SplitsPathAndSizeText) {
  struct Case {
    const char* value;
    const char* path;
    const char* size;
  } cases[] = {
      {"<bin\\tool.exe><40960>", "bin\\tool.exe", "40960"},
      {"<a><1>", "a", "1"},
      {"<a>x><7>", "a", "7"},      // the size begins after the first "><"
      {"[a><12]", "a", "12"},      // first and last characters are not examined
      {"<noclose", "", ""},
      {"<a><", "a", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    const FileEntry e = SplitFileEntry(c.value);
    EXPECT_EQ(e.path, c.path) << c.value;
    EXPECT_EQ(e.sizeText, c.size) << c.value;
  }
}

// Catches: an entry the builder joins that the stub splits into another path
// or size.
TEST(FileEntry, JoinedEntrySplitsBack) {
  struct Case {
    const char* path;
    uint64_t size;
  } cases[] = {{"bin\\tool.exe", 40960}, {"empty.dat", 0}, {"a b\\c<d", 2147483647}};
  for (const Case& c : cases) {
    const FileEntry e = SplitFileEntry(JoinFileEntry(c.path, c.size));
    EXPECT_EQ(e.path, c.path);
    EXPECT_EQ(e.sizeText, std::to_string(c.size)) << c.path;
  }
}

// Catches: numbers silently accepted that are not signed 32-bit decimals.
TEST(ToInt32, AcceptsSigned32BitDecimalsOnly) {
  EXPECT_EQ(ToInt32("0"), 0);
  EXPECT_EQ(ToInt32("1234"), 1234);
  EXPECT_EQ(ToInt32("-17"), -17);
  EXPECT_EQ(ToInt32("+17"), 17);
  EXPECT_EQ(ToInt32("2147483647"), 2147483647);
  EXPECT_EQ(ToInt32("-2147483648"), INT32_MIN);
  for (const char* bad : {"", " 1", "1 ", "12a", "2147483648", "0x10", "+", "-", "+-1", "++1"}) {
    try {
      ToInt32(bad);
      ADD_FAILURE() << "accepted '" << bad << "'";
    } catch (const InvalidInteger& e) {
      EXPECT_EQ(std::string(e.what()), "'" + std::string(bad) + "' is not a valid integer value");
    }
  }
}

// Catches: a candidate that failed hiding the real marker, and end-of-image reads.
TEST(FindMarker, FindsTheFirstWholeOccurrence) {
  const std::string m = StartMarker();
  struct Case {
    const char* what;
    std::string bytes;
    int64_t from;
    bool found;
    int64_t position;  // marker offset + 1 when found
  } cases[] = {
      {"marker at the start", m + "xyz", 0, true, 1},
      {"extra d before the marker", "abd" + m, 0, true, 4},
      {"near-miss overlapping the real one", "d>a>t>a>d>a>t>a>s>t>a>r>t", 0, true, 9},
      {"two markers: the first wins", "x" + m + m, 0, true, 2},
      {"search starts at the position", "x" + m + m, 2, true, 2 + static_cast<int64_t>(m.size())},
      {"marker cut off by the end", "xx" + m.substr(0, 10), 0, false, 0},
      {"no marker", "nothing here", 0, false, 0},
      {"empty image", "", 0, false, 0},
  };
  for (const Case& c : cases) {
    PayloadImage image(std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()));
    int64_t position = c.from;
    EXPECT_EQ(FindMarker(m, image, position), c.found) << c.what;
    if (c.found) {
      EXPECT_EQ(position, c.position) << c.what;
      EXPECT_EQ(image.Position(), c.position) << c.what;
    }
  }
}

}  // namespace
}  // namespace varnel
