// The window's description and the pictures and texts its controls draw.

#include <gtest/gtest.h>

#include "ui/ButtonArt.h"
#include "ui/FormLayout.h"
#include "ui/GaugeText.h"

namespace varnel {
namespace {

// Catches: a page's contents placed where the page area cuts them off.
TEST(FormLayoutTest, EveryPageControlLiesInsideThePageArea) {
  const ControlRow& area = RowOf(ControlId::Panel1);
  const ControlRow& pages = RowOf(ControlId::PageControl1);
  for (const ControlRow& row : FormControls()) {
    if (IsPage(row.id) || !IsPage(row.parent)) continue;
    const int left = pages.x + row.x, top = pages.y + row.y;
    EXPECT_GE(left, 0) << static_cast<int>(row.id);
    EXPECT_GE(top, 0) << static_cast<int>(row.id);
    EXPECT_LE(left + row.width, area.width) << static_cast<int>(row.id);
    EXPECT_LE(top + row.height, area.height) << static_cast<int>(row.id);
  }
}

// Catches: a control created before its parent, or an image button without
// its hint, image or event.
TEST(FormLayoutTest, ParentsComeFirstAndImageButtonsAreComplete) {
  std::vector<ControlId> seen{ControlId::frmInstall};
  for (const ControlRow& row : FormControls()) {
    EXPECT_NE(std::find(seen.begin(), seen.end(), row.parent), seen.end()) << static_cast<int>(row.id);
    seen.push_back(row.id);
    if (row.kind != ControlKind::ImageButton) continue;
    EXPECT_STRNE(row.hint, "") << static_cast<int>(row.id);
    EXPECT_GE(row.image, 0);
    EXPECT_LT(row.image, kButtonImageCount);
    EXPECT_NE(row.handler, nullptr);
  }
}

Rgb PixelAt(const Bitmap& bitmap, int x, int y) {
  const uint8_t* p = &bitmap.pixels[static_cast<size_t>(y) * bitmap.Stride() + x * 3];
  return {p[2], p[1], p[0]};
}

bool SameColour(Rgb a, Rgb b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

// Catches: a transparent pixel other than the bottom-left one, images that
// are not told apart, or a greyed form that still shows the black symbol.
TEST(ButtonArtTest, FourDistinctImagesWithTheFaceInTheBottomLeftPixel) {
  const Rgb face{212, 208, 200};
  std::vector<std::vector<uint8_t>> seen;
  for (int index = 0; index < kButtonImageCount; ++index) {
    const Bitmap image = ButtonImage(index, face);
    ASSERT_EQ(image.width, 32);
    ASSERT_EQ(image.height, 32);
    EXPECT_TRUE(SameColour(PixelAt(image, 0, 31), face));
    EXPECT_FALSE(SameColour(PixelAt(image, 31, 31), face));
    EXPECT_TRUE(SameColour(PixelAt(image, 16, 16), Rgb{0, 0, 0}) || index == 2) << "symbol in the middle";
    for (const auto& other : seen) EXPECT_NE(other, image.pixels);
    seen.push_back(image.pixels);

    const Bitmap greyed = GreyedButtonImage(index, face);
    for (size_t i = 0; i < greyed.pixels.size(); i += 3)
      EXPECT_FALSE(greyed.pixels[i] == 0 && greyed.pixels[i + 1] == 0 && greyed.pixels[i + 2] == 0);
  }
  EXPECT_THROW(ButtonImage(4, face), std::out_of_range);
}

// Catches: a percentage rounded up, past 100, or divided by a zero maximum.
TEST(GaugeTextTest, WholePercentFollowedByPercentSign) {
  EXPECT_EQ(GaugeText(0, 100), "0%");
  EXPECT_EQ(GaugeText(100, 100), "100%");
  EXPECT_EQ(GaugeText(2, 3), "66%");
  EXPECT_EQ(GaugeText(7, 0), "0%");
  EXPECT_EQ(GaugeText(250, 100), "100%");
}

}  // namespace
}  // namespace varnel
