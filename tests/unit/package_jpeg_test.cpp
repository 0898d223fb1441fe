// The picture decoder on every kind of JPEG a product may bring: colour,
// grayscale and progressive pictures, the CMYK and YCCK pictures of print
// tools, and files or headers too large to be a picture at all.

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "package/Jpeg.h"
#include "support/TestJpeg.h"

namespace varnel {
namespace {

using test::Ink;
using test::InkForm;
using test::JpegLayout;

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(const Bitmap& bitmap, int x, int y) {
  const uint8_t* bgr = &bitmap.pixels[static_cast<size_t>(y) * bitmap.Stride() + static_cast<size_t>(x) * 3];
  return {bgr[2], bgr[1], bgr[0]};
}

::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got.r << "," << got.g << "," << got.b << ", want " << want.r
                                       << "," << want.g << "," << want.b;
}

struct InkCase {
  const char* name;
  InkForm form;
  Ink ink;
  Rgb light;
};

// Pure inks catch a channel taken for another; black and the mixed orange
// catch black ink ignored or applied twice; the same colours in every form
// catch the Adobe inversion ignored, or applied without the marker.
const InkCase kInkCases[] = {
    {"PlainCyan", InkForm::Cmyk, {255, 0, 0, 0}, {0, 255, 255}},
    {"PlainMagenta", InkForm::Cmyk, {0, 255, 0, 0}, {255, 0, 255}},
    {"PlainYellow", InkForm::Cmyk, {0, 0, 255, 0}, {255, 255, 0}},
    {"PlainOrange", InkForm::Cmyk, {0, 204, 255, 51}, {204, 41, 0}},
    {"PlainPaper", InkForm::Cmyk, {0, 0, 0, 0}, {255, 255, 255}},
    {"AdobeCyan", InkForm::AdobeCmyk, {255, 0, 0, 0}, {0, 255, 255}},
    {"AdobeBlack", InkForm::AdobeCmyk, {0, 0, 0, 255}, {0, 0, 0}},
    {"AdobeOrange", InkForm::AdobeCmyk, {0, 204, 255, 51}, {204, 41, 0}},
    {"YcckMagenta", InkForm::AdobeYcck, {0, 255, 0, 0}, {255, 0, 255}},
    {"YcckGray", InkForm::AdobeYcck, {0, 0, 0, 128}, {127, 127, 127}},
    {"YcckOrange", InkForm::AdobeYcck, {0, 204, 255, 51}, {204, 41, 0}},
};

class InkPictureTest : public ::testing::TestWithParam<InkCase> {};

// Catches: print pictures refused or left empty, channels mixed up, or the
// inverted form shown as its negative.
TEST_P(InkPictureTest, ShowsItsColour) {
  const InkCase& c = GetParam();
  const Bitmap bitmap = DecodeJpeg(test::MakeInkJpeg(13, 7, c.ink, c.form));
  ASSERT_EQ(bitmap.width, 13);
  ASSERT_EQ(bitmap.height, 7);
  ASSERT_EQ(bitmap.pixels.size(), 40u * 7);
  for (const auto& [x, y] : {std::pair{0, 0}, {6, 3}, {12, 6}})
    EXPECT_TRUE(Near(PixelAt(bitmap, x, y), c.light, 3)) << "at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Forms, InkPictureTest, ::testing::ValuesIn(kInkCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct LayoutCase {
  const char* name;
  JpegLayout layout;
  int width, height;
  Rgb topLeft, bottomRight;
};

// The gradient runs from blue at the top left to white at the bottom right;
// gray shows their luminance. Odd widths make rows that need padding; a
// picture of one pixel is one partly used block.
const LayoutCase kLayoutCases[] = {
    {"Baseline", JpegLayout::Baseline, 31, 19, {0, 0, 255}, {255, 255, 255}},
    {"Progressive", JpegLayout::Progressive, 37, 23, {0, 0, 255}, {255, 255, 255}},
    {"Gray", JpegLayout::Gray, 17, 9, {29, 29, 29}, {255, 255, 255}},
    {"OnePixel", JpegLayout::Baseline, 1, 1, {0, 0, 255}, {0, 0, 255}},
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// Catches: grayscale or progressive pictures no longer read, or rows laid
// out without their padding, which shears the picture.
TEST_P(LayoutTest, DecodesEveryRowInPlace) {
  const LayoutCase& c = GetParam();
  const Bitmap bitmap = DecodeJpeg(test::MakeTestJpeg(c.width, c.height, 0, c.layout));
  ASSERT_EQ(bitmap.width, c.width);
  ASSERT_EQ(bitmap.height, c.height);
  ASSERT_EQ(bitmap.pixels.size(), static_cast<size_t>(bitmap.Stride()) * c.height);
  EXPECT_TRUE(Near(PixelAt(bitmap, 0, 0), c.topLeft, 8)) << "top left";
  EXPECT_TRUE(Near(PixelAt(bitmap, c.width - 1, c.height - 1), c.bottomRight, 8)) << "bottom right";
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutTest, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Catches: a file beyond any picture decoded anyway, or a limit that also
// turns away a file of exactly the largest size.
TEST(DecodeJpeg, TakesFilesUpToTheLargestPictureSize) {
  std::vector<uint8_t> jpeg = test::MakeTestJpeg(8, 8);
  jpeg.resize(static_cast<size_t>(kMaxJpegBytes));  // the decoder stops at the picture's end
  EXPECT_EQ(DecodeJpeg(jpeg).width, 8);
  jpeg.push_back(0);
  EXPECT_THROW(DecodeJpeg(jpeg), std::runtime_error);
}

// Catches: a forged header making the decoder allocate gigabytes; for a
// progressive picture, whole-image buffers allocated before the picture's
// size is judged.
TEST(DecodeJpeg, RefusesAForgedSizeBeforeDecompressing) {
  for (const auto& [layout, frame] : {std::pair{JpegLayout::Baseline, 0xC0}, {JpegLayout::Progressive, 0xC2}}) {
    std::vector<uint8_t> jpeg = test::MakeTestJpeg(30, 20, 0, layout);
    // The frame header: FF, frame, length (2), precision (1), height (2), width (2).
    size_t sof = 0;
    while (!(jpeg[sof] == 0xFF && jpeg[sof + 1] == frame)) ++sof;
    for (size_t at : {sof + 5, sof + 7}) {
      jpeg[at] = 0xFD;
      jpeg[at + 1] = 0xE8;  // 65000
    }
    try {
      DecodeJpeg(jpeg);
      ADD_FAILURE() << "decoded a 65000 x 65000 picture, frame " << frame;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "JPEG picture too large") << "frame " << frame;
    }
  }
}

}  // namespace
}  // namespace varnel
