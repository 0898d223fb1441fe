// The 32-bit reader on a real installer packed by the native varnel: the
// stub and the builder must agree on every byte, whatever their word size.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "package/BlockSequence.h"
#include "package/Jpeg.h"
#include "package/Layout.h"
#include "package/Package.h"
#include "support/PackageFixture.h"

namespace varnel {
namespace {

std::string SampleOutput() {
  const char* folder = std::getenv("VARNEL_SAMPLE_OUTPUT");
  return folder ? folder : "";
}

std::vector<uint8_t> Staged(const std::string& relative) {
  return test::ReadFile(SampleOutput() + "\\sample\\" + relative);
}

// Catches: any key or block that the Win32 reader gets back different from
// what the builder was given.
TEST(Win32Readback, SampleInstallerReadsBackIntact) {
  ASSERT_FALSE(SampleOutput().empty()) << "VARNEL_SAMPLE_OUTPUT is not set";
  const std::vector<uint8_t> installer = test::ReadFile(SampleOutput() + "\\setup.exe");
  PayloadImage image(installer);
  const PackageHeader header = OpenPackage(image, "setup.exe");
  const ControlList& c = header.controls;
  EXPECT_EQ(c.Value(keys::AppName), "Sample Tool");
  EXPECT_EQ(c.Value(keys::TargetFolder), "\\Sample Tool");
  EXPECT_EQ(c.Value(keys::ExeName), "SampleTool.exe");
  EXPECT_EQ(c.Value("ShortcutPath1"), "docs\\readme.txt");
  EXPECT_EQ(c.Value(keys::Filecount), "2");

  std::map<std::string, MemorySink> sinks;
  const PackageBlocks blocks =
      WalkBlocks(image, c, true, [&](const Block& b) -> ByteSink& { return sinks[b.name]; });
  ASSERT_EQ(blocks.blocks.size(), 6u);
  EXPECT_EQ(blocks.blocks[0].offset, header.dataStart);
  EXPECT_EQ(sinks["Splash"].bytes, Staged("splash.jpg"));
  EXPECT_EQ(DecodeJpeg(sinks["Splash"].bytes).height, 296);
  EXPECT_EQ(sinks["Icon"].bytes, Staged("icon.jpg"));
  EXPECT_EQ(sinks["infoAbout"].bytes, Staged("about.rtf"));
  EXPECT_EQ(sinks["infoInstall"].bytes, Staged("licence.txt"));
  EXPECT_EQ(sinks["SampleTool.exe"].bytes, Staged("product\\SampleTool.exe"));
  EXPECT_EQ(sinks["docs\\readme.txt"].bytes, Staged("product\\docs\\readme.txt"));

  // The uninstaller's copy is the leading part, read under its own name.
  PayloadImage copy(std::vector<uint8_t>(installer.begin(), installer.begin() + blocks.uninstallerSize));
  const PackageHeader copyHeader = OpenPackage(copy, "Uninstall.exe");
  EXPECT_EQ(copyHeader.controls.Lines(), c.Lines());
}

}  // namespace
}  // namespace varnel
