// The PayloadImage over a file of either platform's services, as the stub
// reads itself. Compiled into the native tests (sandbox) and the Win32 tests
// (real files under Wine), where a size_t is 32 bits wide.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contract/ServicesBench.h"
#include "install/SelfFileSource.h"
#include "package/BlockReaders.h"
#include "package/Scramble.h"
#include "support/PackageFixture.h"

namespace varnel::contract {
namespace {

// Catches: a position or size cut to 32 bits anywhere between the image and
// the platform's file (reading offset 1 instead of 4 GiB + 1), and a key
// position counted in 32 bits across the 4 GiB line.
TEST(ImageOverFile, ReadsAndDescramblesPastFourGibibytes) {
  const auto bench = MakeServicesBench("ImageOverFile");
  Services& services = bench->services();
  const std::string path = bench->Folder() + "\\big.exe";

  // A sparse file: "M" at 0, a scrambled region straddling 4 GiB holding a
  // zlib block of letters and a raw text.
  std::string text;
  for (uint32_t seed = 5; text.size() < 600; seed = seed * 1664525u + 1013904223u)
    text += static_cast<char>('a' + (seed >> 24) % 26);
  const std::string plainRegion = test::Compressed(std::vector<uint8_t>(text.begin(), text.end())) + "tail";
  std::string region = plainRegion;
  ApplyScrambleKey(std::span(reinterpret_cast<uint8_t*>(region.data()), region.size()), 0);
  const int64_t origin = (int64_t{4} << 30) - 7;
  {
    const auto file = services.CreateNewFile(path);
    file->Write("M", 1);
    file->Seek(static_cast<uint64_t>(origin));
    file->Write(region.data(), region.size());
  }
  const auto file = services.OpenForReading(path, Services::ReadSharing::ReadersAndWriters);
  // The smallest window, so most reads start past 4 GiB.
  PayloadImage image(std::make_unique<SelfFileSource>(*file), PayloadImage::kMinWindowBytes);
  ASSERT_EQ(image.Size(), origin + static_cast<int64_t>(region.size()));

  image.DescrambleFrom(origin);
  image.Seek(origin);
  EXPECT_EQ(InflateToMemory(image, static_cast<int32_t>(text.size())), std::vector<uint8_t>(text.begin(), text.end()));
  EXPECT_EQ(ReadRawBlock(image, 4), "tail");
  EXPECT_EQ(image.Position(), image.Size());
  uint8_t byte = 0;
  EXPECT_FALSE(image.ReadByte(byte));
  image.Seek(0);
  ASSERT_TRUE(image.ReadByte(byte));
  EXPECT_EQ(byte, 'M');
}

}  // namespace
}  // namespace varnel::contract
