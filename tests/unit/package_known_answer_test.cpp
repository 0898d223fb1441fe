// A package written out byte by byte from the format's published constants,
// spelled here and nowhere else: the 49 key bytes and the two markers as
// literals, the scrambling and the checksum done by hand. The reader must
// read it; a slip in the shared layout header, which the builder and the
// reader would make alike and every round trip would pass, fails here.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "package/BlockSequence.h"
#include "package/Package.h"

namespace varnel {
namespace {

constexpr uint8_t kKey[49] = {
    0x80, 0x09, 0x61, 0x2D, 0x09, 0x2C, 0x52, 0x94, 0x90, 0xE3, 0x93, 0x76, 0x5B, 0x64, 0x85, 0x77, 0x36,
    0x9E, 0x1A, 0x13, 0x80, 0x73, 0x05, 0x80, 0x26, 0x82, 0x3E, 0x67, 0x30, 0x26, 0x98, 0x69, 0xD8, 0x2F,
    0x83, 0x83, 0x41, 0x07, 0x06, 0x70, 0x46, 0xA4, 0xB3, 0x8B, 0x8A, 0x97, 0x64, 0x1A, 0x14,
};
const std::string kStartMarker = "d>a>t>a>s>t>a>r>t";
const std::string kEndMarker = "d>a>t>a>e>n>d";
// "hi" as one zlib stream: header 78 DA, deflate data, Adler-32 013B00D2.
const std::string kHiStream("\x78\xDA\xCB\xC8\x04\x00\x01\x3B\x00\xD2", 10);

// Catches: a wrong byte in the scramble key, a wrong marker text, the key
// restarting somewhere, the checksum or the block order read otherwise than
// the format says.
TEST(KnownAnswer, ReadsAPackageWrittenFromTheConstants) {
  const std::string stub = "MZ a stand-in stub";
  const std::string control =
      "\r\nAppName=Known\r\nTargetFolder=\\Known\r\nExeName=a.txt\r\ninfoAbout=5\r\ninfoInstall=3\r\n"
      "Filecount=1\r\nFilebytes=100\r\nf1=<a.txt><2>\r\n" + kEndMarker + "\r\n";
  std::string plain = control + "about" + "lic" + kHiStream;
  uint8_t balance = 0;
  for (const char c : plain) balance ^= static_cast<uint8_t>(c);
  plain += static_cast<char>(balance);

  std::vector<uint8_t> file(stub.begin(), stub.end());
  file.insert(file.end(), kStartMarker.begin(), kStartMarker.end());
  for (std::size_t i = 0; i < plain.size(); ++i) file.push_back(static_cast<uint8_t>(plain[i]) ^ kKey[i % 49]);

  PayloadImage image(file);
  const PackageHeader header = OpenPackage(image, "setup.exe");
  EXPECT_EQ(header.controls.Lines().front(), kStartMarker);
  EXPECT_EQ(header.controls.Lines().back(), kEndMarker);
  EXPECT_EQ(header.controls.Value("AppName"), "Known");
  EXPECT_EQ(header.controls.Value("f1"), "<a.txt><2>");
  const int64_t dataStart = static_cast<int64_t>(stub.size() + kStartMarker.size() + control.size());
  EXPECT_EQ(header.dataStart, dataStart);

  std::map<std::string, MemorySink> sinks;
  const PackageBlocks blocks =
      WalkBlocks(image, header.controls, true, [&](const Block& b) -> ByteSink& { return sinks[b.name]; });
  const auto text = [&](const std::string& name) {
    return std::string(sinks[name].bytes.begin(), sinks[name].bytes.end());
  };
  EXPECT_EQ(text("infoAbout"), "about");
  EXPECT_EQ(text("infoInstall"), "lic");
  EXPECT_EQ(text("a.txt"), "hi");
  EXPECT_EQ(blocks.uninstallerSize, dataStart + 8);
}

}  // namespace
}  // namespace varnel
