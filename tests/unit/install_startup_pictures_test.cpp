// Start-up on a picture block larger than any splash image: read past without
// being kept, the picture left empty like any unreadable one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PackageWriter.h"
#include "install_test_wizard.h"
#include "package/Jpeg.h"
#include "support/TestJpeg.h"

namespace varnel {
namespace {

// Catches: a picture beyond the limit held in memory, or skipped without
// being read past, so that the texts after it are read from the wrong place;
// or a limit that also turns away a picture of exactly the largest size.
TEST(StartupPictureTest, PictureBeyondTheLargestSizeIsReadPastAndLeftEmpty) {
  for (const int64_t size : {kMaxJpegBytes, kMaxJpegBytes + 1}) {
    SCOPED_TRACE(size);
    std::vector<uint8_t> jpeg = test::MakeTestJpeg(40, 36);
    jpeg.resize(static_cast<size_t>(size));  // a picture padded to that size
    const std::string about = "About Big";
    test::TestWizard wizard;
    const ControlLines lines = {{"AppName", "Big"},
                                {"Splash", std::to_string(size)},
                                {"infoAbout", std::to_string(about.size())},
                                {"infoInstall", "0"}};
    wizard.Start(test::Assemble(test::FakeStub(), ControlBlockText(lines) + test::Compressed(jpeg) + about));
    const HeadlessView& view = wizard.view;
    EXPECT_EQ(view.State(ControlId::imgSplash).picture.width, size == kMaxJpegBytes ? 40 : 0);
    EXPECT_TRUE(view.plainMessages.empty());
    EXPECT_TRUE(view.generalErrors.empty());
    EXPECT_EQ(view.State(ControlId::richAbout).richText, about);
    EXPECT_EQ(view.ActivePage(), ControlId::tabIntro);
  }
}

// Catches: a declared size larger than the block it names passed over in
// silence, when the blocks after it can no longer be found.
TEST(StartupPictureTest, DeclaredSizeBeyondTheBlockIsADamagedPicture) {
  const std::vector<uint8_t> jpeg = test::MakeTestJpeg(40, 36);
  test::TestWizard wizard;
  const ControlLines lines = {
      {"AppName", "Big"}, {"Splash", std::to_string(kMaxJpegBytes + 1)}, {"infoAbout", "0"}, {"infoInstall", "0"}};
  wizard.Start(test::Assemble(test::FakeStub(), ControlBlockText(lines) + test::Compressed(jpeg)));
  EXPECT_EQ(wizard.view.plainMessages, std::vector<std::string>{"Error expanding splash image"});
  EXPECT_EQ(wizard.view.State(ControlId::imgSplash).picture.width, 0);
}

}  // namespace
}  // namespace varnel
