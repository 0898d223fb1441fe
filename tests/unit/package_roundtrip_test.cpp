// The builder and the reader share one format definition; these tests prove
// it by packing with the real builder and reading back through the core, and
// by damaging packages the way downloads and disks damage them.

#include <gtest/gtest.h>

#include "package/BlockSequence.h"
#include "package/Errors.h"
#include "package/Jpeg.h"
#include "package/Layout.h"
#include "package/Package.h"
#include "support/PackageFixture.h"

namespace varnel {
namespace {

struct ReadBack {
  PackageHeader header;
  PackageBlocks blocks;
  std::map<std::string, std::vector<uint8_t>> contents;
};

ReadBack Read(std::vector<uint8_t> installer, const std::string& name = "setup.exe", bool withFiles = true) {
  ReadBack r;
  PayloadImage image(std::move(installer));
  r.header = OpenPackage(image, name);
  std::map<std::string, MemorySink> sinks;
  r.blocks = WalkBlocks(image, r.header.controls, withFiles, [&](const Block& b) -> ByteSink& { return sinks[b.name]; });
  for (auto& [name, sink] : sinks) r.contents[name] = sink.bytes;
  return r;
}

std::string Message(const std::vector<uint8_t>& installer, const std::string& name = "setup.exe") {
  try {
    PayloadImage image(installer);
    OpenPackage(image, name);
    return "opened";
  } catch (...) {
    return DamagedPackageMessage(std::current_exception());
  }
}

class RoundTrip : public ::testing::Test {
 protected:
  test::TempFolder folder;
  Manifest manifest = test::WriteSampleProduct(folder.path());
  std::vector<uint8_t> stub = test::FakeStub();
  std::vector<uint8_t> installer = test::Pack(manifest, stub);
};

// Catches: any key or block the builder writes that the reader does not get back intact.
TEST_F(RoundTrip, EveryKeyAndBlockComesBackIntact) {
  const ReadBack r = Read(installer);
  const ControlList& c = r.header.controls;
  EXPECT_EQ(c.Lines().front(), StartMarker()) << "keys start on a line of their own";
  EXPECT_EQ(c.Lines().back(), EndMarker());
  EXPECT_EQ(c.Value("AppName"), "Sample Tool");
  EXPECT_EQ(c.Value("TargetFolder"), "C:\\Program Files\\Sample Tool");
  EXPECT_EQ(c.Value("ExeName"), "bin\\tool.exe");
  EXPECT_EQ(c.Value("ExeShortCut"), "Sample Tool");
  EXPECT_EQ(c.Value("ShortcutName1"), "Read me");
  EXPECT_EQ(c.Value("ShortcutPath1"), "readme.txt");
  EXPECT_EQ(c.Value("Filecount"), "3");
  EXPECT_EQ(c.Value("f1"), "<bin\\tool.exe><20000>");
  EXPECT_EQ(c.Value("f2"), "<empty.dat><0>");
  EXPECT_EQ(c.Value("f3"), "<readme.txt><10>");
  // The control block is "\r\n", the key lines, the end marker and the separator.
  std::string control = "\r\n";
  for (size_t i = 1; i + 1 < c.Lines().size(); ++i) control += c.Lines()[i] + "\r\n";
  control += EndMarker() + "\r\n";
  EXPECT_EQ(r.header.dataStart, static_cast<int64_t>(stub.size() + StartMarker().size() + control.size()));
  EXPECT_EQ(r.blocks.blocks.front().offset, r.header.dataStart);

  for (const char* name : {"Splash", "Icon"})
    EXPECT_NO_THROW(DecodeJpeg(r.contents.at(name))) << name;
  EXPECT_EQ(r.contents.at("infoAbout"), test::ReadFile(folder.path() / "about.rtf"));
  EXPECT_EQ(r.contents.at("infoInstall"), test::ReadFile(folder.path() / "licence.txt"));
  EXPECT_EQ(r.contents.at("bin\\tool.exe"), test::ReadFile(folder.path() / "product/bin/tool.exe"));
  EXPECT_TRUE(r.contents.at("empty.dat").empty());
  EXPECT_EQ(r.contents.at("readme.txt"), test::ReadFile(folder.path() / "product/readme.txt"));

  // The gauge's maximum counts the product and the uninstaller's copy.
  EXPECT_EQ(c.Value("Filebytes"), std::to_string(20000 + 0 + 10 + r.blocks.uninstallerSize));
}

// Catches: timestamps or unordered folder walks making builds unrepeatable.
TEST_F(RoundTrip, SameInputsGiveTheSameBytes) { EXPECT_EQ(test::Pack(manifest, stub), installer); }

// Catches: an uninstaller copy that no longer reads, or that reads under any name.
TEST_F(RoundTrip, TheLeadingPartRunsOnlyAsUninstallExe) {
  const ReadBack full = Read(installer);
  const std::vector<uint8_t> copy(installer.begin(), installer.begin() + full.blocks.uninstallerSize);
  for (const char* name : {"uninstall.exe", "UNINSTALL.EXE", "Uninstall.exe"}) {
    const ReadBack r = Read(copy, name, false);
    EXPECT_EQ(r.contents.at("infoInstall"), full.contents.at("infoInstall")) << name;
    EXPECT_EQ(r.blocks.uninstallerSize, full.blocks.uninstallerSize);
  }
  EXPECT_EQ(Message(copy, "setup.exe"), "Checksum error (damaged installer?)");
}

// Catches: damaged installers starting, or the wrong message for the damage.
TEST_F(RoundTrip, DamagedInstallersGetTheirMessage) {
  std::vector<uint8_t> flipped = installer;
  flipped[installer.size() / 2] ^= 0x01;
  const std::string end = EndMarker();
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* message;
  } cases[] = {
      {"the bare stub", stub, "Can't find control information (damaged installer?)"},
      {"empty file", {}, "Can't find control information (damaged installer?)"},
      {"one byte changed", flipped, "Checksum error (damaged installer?)"},
      {"no end marker", test::Assemble(stub, "\r\nAppName=x\r\n"), "Control information not terminated (damaged installer?)"},
      {"end marker cut short", test::Assemble(stub, "\r\nAppName=x\r\n" + end.substr(0, 12)),
       "Control information not terminated (damaged installer?)"},
      {"unbalanced", test::Assemble(stub, "\r\nAppName=x\r\n" + end + "\r\n", false), "Checksum error (damaged installer?)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Message(c.bytes), c.message) << c.what;
  EXPECT_EQ(DamagedPackageMessage(std::make_exception_ptr(std::runtime_error("registry"))),
            "Failed to initialise (damaged installer?)");
}

// Catches: a later package taking over, or the checksum stopping at the first.
TEST(TwoPackages, TheFirstMarkerCountsAndTheChecksumRunsToTheEnd) {
  const std::string end = EndMarker();
  const std::string first = "\r\nAppName=First\r\n" + end + "\r\n";
  const std::string second = StartMarker() + "\r\nAppName=Second\r\n" + end + "\r\n";
  const std::vector<uint8_t> stub = test::FakeStub();
  std::vector<uint8_t> both = test::Assemble(stub, first + second);
  PayloadImage image(both);
  EXPECT_EQ(OpenPackage(image, "setup.exe").controls.Value("AppName"), "First");
  both.back() ^= 1;  // the balancing byte, far past the first control block
  EXPECT_EQ(Message(both), "Checksum error (damaged installer?)");
}

}  // namespace
}  // namespace varnel
