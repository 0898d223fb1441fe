// The image reads through a bounded window: whatever the window's size, it
// must deliver the same bytes, find the same marker and descramble with the
// same key positions, and opening a package must be one pass over the file
// without ever asking for more than the window at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "PackageWriter.h"
#include "package/BlockSequence.h"
#include "package/Layout.h"
#include "package/Package.h"
#include "package/Scramble.h"
#include "support/PackageFixture.h"

namespace varnel {
namespace {

using test::Noise;

// Noise without the marker's first byte, so the planted marker is the only candidate...
std::vector<uint8_t> Filler(size_t n, uint32_t seed) {
  std::vector<uint8_t> v = Noise(n, seed);
  std::replace(v.begin(), v.end(), uint8_t{'d'}, uint8_t{'e'});
  return v;
}

// ...except for decoys: the marker's first bytes, cut short by an 'x'.
void PlantDecoys(std::vector<uint8_t>& bytes, const std::string& marker) {
  for (size_t at = 5; at + marker.size() < bytes.size(); at += 61) {
    const size_t length = marker.size() - 1 - at % 7;
    std::memcpy(bytes.data() + at, marker.data(), length);
    bytes[at + length] = 'x';
  }
}

// Catches: a marker missed where it straddles the window's edge, a decoy
// cut short by the edge taken for a match, and descrambling that loses the
// key position when the window is refilled or compacted.
TEST(PayloadImage, EveryWindowSizeFindsAndDescramblesTheSame) {
  const std::string marker = StartMarker();
  const std::vector<uint8_t> plain = Noise(3000, 11);
  for (const size_t window : {size_t{64}, size_t{100}, size_t{777}, PayloadImage::kWindowBytes}) {
    for (const size_t at : {size_t{0}, size_t{60}, size_t{56}, size_t{190}, size_t{1500}}) {
      SCOPED_TRACE(testing::Message() << "window " << window << ", marker at " << at);
      std::vector<uint8_t> file = Filler(at, static_cast<uint32_t>(at));
      PlantDecoys(file, marker);
      file.insert(file.end(), marker.begin(), marker.end());
      std::vector<uint8_t> region = plain;
      ApplyScrambleKey(region, 0);
      file.insert(file.end(), region.begin(), region.end());

      PayloadImage image(file, window);
      int64_t position = 0;
      ASSERT_TRUE(FindMarker(marker, image, position));
      EXPECT_EQ(position, static_cast<int64_t>(at) + 1);
      const int64_t origin = position + static_cast<int64_t>(marker.size()) - 1;
      image.Seek(origin);
      image.DescrambleFrom(origin);

      // Mixed reads of odd lengths, so refills fall at every key position.
      std::vector<uint8_t> seen;
      for (size_t step = 1; seen.size() < plain.size(); step = step * 3 % 101 + 1) {
        uint8_t byte;
        ASSERT_TRUE(image.ReadByte(byte));
        seen.push_back(byte);
        const size_t n = std::min<size_t>(step, plain.size() - seen.size());
        std::vector<uint8_t> chunk(n);
        image.Read(chunk.data(), n);
        seen.insert(seen.end(), chunk.begin(), chunk.end());
      }
      EXPECT_EQ(seen, plain);
      uint8_t byte;
      EXPECT_FALSE(image.ReadByte(byte));
      // Back before the region: the marker reads as stored.
      std::string head(marker.size(), '\0');
      image.Seek(static_cast<int64_t>(at));
      image.Read(reinterpret_cast<uint8_t*>(head.data()), head.size());
      EXPECT_EQ(head, marker);
    }
  }
}

// The installer's bytes in memory, with a record of every read asked of it.
class CountingSource final : public ByteSource {
 public:
  struct Call {
    int64_t offset;
    size_t count;
  };
  explicit CountingSource(std::vector<uint8_t> bytes, std::vector<Call>& calls)
      : memory_(std::move(bytes)), calls_(calls) {}
  int64_t Size() override { return memory_.Size(); }
  size_t ReadAt(int64_t offset, uint8_t* buffer, size_t count) override {
    calls_.push_back({offset, count});
    return memory_.ReadAt(offset, buffer, count);
  }

 private:
  MemorySource memory_;
  std::vector<Call>& calls_;
};

// Catches: a start-up that holds the whole file, reads it more than once to
// find and check the package, or asks for more than the window in one read.
TEST(PayloadImage, OpeningIsOnePassAndEveryReadFitsTheWindow) {
  constexpr size_t kWindow = 64 * 1024;
  const std::vector<uint8_t> product = Noise(5 * kWindow + 123, 3);
  const ControlLines lines = {{"AppName", "Big"},
                              {"infoAbout", "1"},
                              {"infoInstall", "1"},
                              {"Filecount", "1"},
                              {"f1", "<big.bin><" + std::to_string(product.size()) + ">"}};
  const std::vector<uint8_t> installer =
      test::Assemble(Filler(3 * kWindow, 9), ControlBlockText(lines) + "AL" + test::Compressed(product));
  const int64_t size = static_cast<int64_t>(installer.size());

  std::vector<CountingSource::Call> calls;
  PayloadImage image(std::make_unique<CountingSource>(installer, calls), kWindow);
  const PackageHeader header = OpenPackage(image, "setup.exe");

  // The pass: from offset 0 to the end, each read where the last one ended.
  int64_t next = 0;
  size_t call = 0;
  for (; call < calls.size() && next < size; ++call) {
    ASSERT_EQ(calls[call].offset, next) << "read " << call << " leaves the sequence";
    next += static_cast<int64_t>(calls[call].count);
  }
  EXPECT_EQ(next, size);
  // Then only the control block again, from the marker on.
  int64_t reread = 0;
  for (; call < calls.size(); ++call) reread += static_cast<int64_t>(calls[call].count);
  EXPECT_LE(reread, static_cast<int64_t>(kWindow));

  MemorySink file;
  WalkBlocks(image, header.controls, true, [&](const Block& block) -> ByteSink& {
    return block.kind == BlockKind::File ? file : DiscardingSink();
  });
  EXPECT_EQ(file.bytes, product);
  for (const CountingSource::Call& c : calls) EXPECT_LE(c.count, kWindow);
  EXPECT_EQ(image.HeldBytes(), static_cast<int64_t>(kWindow));
}

}  // namespace
}  // namespace varnel
