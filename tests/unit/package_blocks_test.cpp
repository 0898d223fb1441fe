// Block readers on damaged input: they must fail cleanly, never hang, never
// read outside the image, and on success leave the position exactly where the
// next block begins.

#include <gtest/gtest.h>
#include <zlib.h>

#include "package/BlockReaders.h"
#include "package/Errors.h"
#include "package/Jpeg.h"
#include "support/TestJpeg.h"

namespace varnel {
namespace {

std::vector<uint8_t> Zlib(const std::string& text) {
  uLongf size = compressBound(text.size());
  std::vector<uint8_t> out(size);
  compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), text.size(), 9);
  out.resize(size);
  return out;
}

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Catches: a reader that advances by a guessed length instead of what zlib used.
TEST(InflateBlock, LeavesThePositionRightAfterTheStream) {
  const std::string first(5000, 'a'), second = "second block";
  const std::vector<uint8_t> a = Zlib(first);
  PayloadImage image(Concat(Concat(a, Zlib(second)), {'T'}));
  EXPECT_EQ(InflateToMemory(image, 5000), std::vector<uint8_t>(first.begin(), first.end()));
  EXPECT_EQ(image.Position(), static_cast<int64_t>(a.size()));
  EXPECT_EQ(InflateToMemory(image, static_cast<int32_t>(second.size())),
            std::vector<uint8_t>(second.begin(), second.end()));
  EXPECT_EQ(image.Remaining(), 1);
}

// Catches: damaged blocks accepted, or read past the image's end.
TEST(InflateBlock, RejectsEveryDamagedBlock) {
  const std::string text = "hello, installer";
  const std::vector<uint8_t> good = Zlib(text);
  const int32_t size = static_cast<int32_t>(text.size());
  std::vector<uint8_t> corrupt = good;
  corrupt[4] ^= 0xFF;
  std::vector<uint8_t> badTrailer = good;
  badTrailer.back() ^= 1;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int32_t size;
  } cases[] = {
      {"declared size too small", good, size - 1},
      {"declared size too large", good, size + 1},
      {"negative size", good, -1},
      {"size 0 for a stream with data", good, 0},
      {"truncated stream", std::vector<uint8_t>(good.begin(), good.end() - 3), size},
      {"corrupt data", corrupt, size},
      {"wrong Adler-32 trailer", badTrailer, size},
      {"not zlib at all", {'n', 'o', 't', ' ', 'z', 'l', 'i', 'b'}, 5},
      {"nothing left", {}, 1},
  };
  for (const Case& c : cases) {
    PayloadImage image(c.bytes);
    EXPECT_THROW(InflateToMemory(image, c.size), DamagedBlock) << c.what;
  }
}

// A valid stream that is far longer than its data: empty stored blocks before
// one holding the text, then the Adler-32 of the text.
std::vector<uint8_t> PaddedStream(const std::string& text, int emptyBlocks) {
  std::vector<uint8_t> out = {0x78, 0x01};
  for (int i = 0; i < emptyBlocks; ++i) out.insert(out.end(), {0x00, 0x00, 0x00, 0xFF, 0xFF});
  const auto length = static_cast<uint16_t>(text.size());
  out.insert(out.end(), {0x01, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                         static_cast<uint8_t>(~length), static_cast<uint8_t>(~length >> 8)});
  out.insert(out.end(), text.begin(), text.end());
  const uLong check = adler32(1, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
  out.insert(out.end(), {static_cast<uint8_t>(check >> 24), static_cast<uint8_t>(check >> 16),
                         static_cast<uint8_t>(check >> 8), static_cast<uint8_t>(check)});
  return out;
}

// Catches: a small block whose stream is longer than the room the fast path
// keeps for it refused as damaged, or its end misplaced, although zlib reads
// it well.
TEST(InflateBlock, TakesAValidStreamLongerThanItsUsualRoom) {
  const std::string text = "padded";
  for (const int emptyBlocks : {0, 3000}) {
    SCOPED_TRACE(emptyBlocks);
    const std::vector<uint8_t> stream = PaddedStream(text, emptyBlocks);
    PayloadImage image(Concat(stream, {'N'}));
    EXPECT_EQ(InflateToMemory(image, static_cast<int32_t>(text.size())),
              std::vector<uint8_t>(text.begin(), text.end()));
    EXPECT_EQ(image.Position(), static_cast<int64_t>(stream.size()));
  }
}

// Products carry empty files: a complete empty stream is a valid empty block.
TEST(InflateBlock, AcceptsAnEmptyStreamOfSizeZero) {
  const std::vector<uint8_t> empty = Zlib("");
  PayloadImage image(Concat(empty, {'N'}));
  EXPECT_TRUE(InflateToMemory(image, 0).empty());
  EXPECT_EQ(image.Position(), static_cast<int64_t>(empty.size()));
}

// Catches: a text block that runs past the end read partly or out of bounds.
TEST(ReadRawBlock, ReadsExactlyOrFailsWithStreamReadError) {
  PayloadImage image(std::vector<uint8_t>{'a', 'b', 'c', 'd'});
  EXPECT_EQ(ReadRawBlock(image, 3), "abc");
  EXPECT_EQ(image.Position(), 3);
  try {
    ReadRawBlock(image, 2);
    ADD_FAILURE() << "read past the end";
  } catch (const StreamReadError& e) {
    EXPECT_STREQ(e.what(), "Stream read error");
  }
  EXPECT_EQ(image.Position(), 3) << "a failed read moves nothing";
  EXPECT_THROW(ReadRawBlock(image, -1), StreamReadError);
  EXPECT_EQ(ReadRawBlock(image, 0), "");
}

// Catches: pictures decoded with the wrong size or channel order, and
// garbage crashing the decoder instead of failing.
TEST(DecodeJpeg, DecodesIntoBgrRowsAndRejectsGarbage) {
  const Bitmap bitmap = DecodeJpeg(test::MakeTestJpeg(30, 20, 0));
  EXPECT_EQ(bitmap.width, 30);
  EXPECT_EQ(bitmap.height, 20);
  EXPECT_EQ(bitmap.Stride(), 92);
  ASSERT_EQ(bitmap.pixels.size(), 92u * 20);
  // The generator paints blue 255 - hue = 255 and red rising left to right.
  const uint8_t* rightEdge = &bitmap.pixels[29 * 3];
  EXPECT_GT(rightEdge[0], 200) << "blue first";
  EXPECT_GT(rightEdge[2], 200) << "red last, high at the right";
  EXPECT_LT(bitmap.pixels[2], 40) << "red low at the left";

  std::vector<uint8_t> truncated = test::MakeTestJpeg(30, 20, 0);
  truncated.resize(20);
  for (const std::vector<uint8_t>& bad : {std::vector<uint8_t>{}, std::vector<uint8_t>{'x', 'y'}, truncated})
    EXPECT_THROW(DecodeJpeg(bad), std::runtime_error);
}

}  // namespace
}  // namespace varnel
