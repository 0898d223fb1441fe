// Start-up on a picture block whose declared size no picture reaches: refused
// before anything is inflated, the picture left empty like any unreadable one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PackageWriter.h"
#include "install_test_wizard.h"
#include "package/Jpeg.h"
#include "support/TestJpeg.h"

namespace varnel {
namespace {

// Catches: a forged size inflated, and reported as a damaged block, instead
// of refused beforehand; or a limit that also turns away a picture of
// exactly the largest size.
TEST(StartupPictureTest, SizeBeyondTheLargestPictureIsRefusedBeforeInflating) {
  std::vector<uint8_t> jpeg = test::MakeTestJpeg(40, 36);
  jpeg.resize(static_cast<size_t>(kMaxJpegBytes));  // a picture padded to the largest size
  const std::string block = test::Compressed(jpeg);
  // One byte more declared than the block holds: inflating it would fail and
  // say so, refusing it says nothing.
  for (const int64_t declared : {kMaxJpegBytes, kMaxJpegBytes + 1}) {
    SCOPED_TRACE(declared);
    test::TestWizard wizard;
    const ControlLines lines = {
        {"AppName", "Big"}, {"Splash", std::to_string(declared)}, {"infoAbout", "0"}, {"infoInstall", "0"}};
    wizard.Start(test::Assemble(test::FakeStub(), ControlBlockText(lines) + block));
    const HeadlessView& view = wizard.view;
    EXPECT_EQ(view.State(ControlId::imgSplash).picture.width, declared == kMaxJpegBytes ? 40 : 0);
    EXPECT_TRUE(view.plainMessages.empty());
    EXPECT_TRUE(view.generalErrors.empty());
    EXPECT_EQ(view.Text(ControlId::labTitle), "Big");
    EXPECT_EQ(view.ActivePage(), ControlId::tabIntro);
  }
}

}  // namespace
}  // namespace varnel
