// The fast key loop must be indistinguishable from the byte-at-a-time loop in
// bytes, checksum and verdict: any difference corrupts every installed file.

#include <gtest/gtest.h>

#include <numeric>

#include "package/Errors.h"
#include "package/Package.h"
#include "package/Scramble.h"
#include "support/PackageFixture.h"
#include "support/ReferenceScramble.h"

namespace varnel {
namespace {

using test::Noise;

// Catches: wrong key alignment at run boundaries, tails, odd addresses and key starts.
TEST(Scramble, MatchesTheByteLoop) {
  for (size_t length : {0u, 1u, 48u, 49u, 50u, 783u, 784u, 785u, 784u * 3 + 17}) {
    for (size_t offset : {0u, 1u, 7u}) {
      for (size_t keyIndex : {0u, 1u, 48u}) {
        std::vector<uint8_t> buffer = Noise(length + offset, static_cast<uint32_t>(length * 31 + offset));
        std::vector<uint8_t> expected = buffer;
        const uint8_t want = test::ReferenceApplyKey(std::span(expected).subspan(offset), keyIndex);
        const uint8_t got = ApplyScrambleKey(std::span(buffer).subspan(offset), keyIndex);
        ASSERT_EQ(buffer, expected) << "length " << length << " offset " << offset << " key " << keyIndex;
        ASSERT_EQ(got, want) << "length " << length << " offset " << offset << " key " << keyIndex;
        EXPECT_EQ(XorFold(std::span(expected).subspan(offset)), want);
      }
    }
  }
}

// Catches: the key's share of the checksum counted with the wrong parity of
// whole rounds or the wrong part of the last one, which would call every
// good package damaged (or let damage through).
TEST(Scramble, KeyFoldIsWhatScramblingAddsToTheXor) {
  for (int64_t length : {0, 1, 48, 49, 50, 97, 98, 99, 1000, 4901}) {
    std::vector<uint8_t> zeros(static_cast<size_t>(length));
    EXPECT_EQ(KeyFold(length), test::ReferenceApplyKey(zeros, 0)) << "length " << length;
  }
}

// Catches: a checksum verdict that differs from the plain loop, and the
// uninstaller's exemption applied by the wrong name.
TEST(DescramblePayload, JudgesTheChecksumAfterDescramblingEverything) {
  std::vector<uint8_t> plain = Noise(1000, 5);
  plain.push_back(XorFold(plain));  // balanced
  std::vector<uint8_t> scrambled = plain;
  ApplyScrambleKey(scrambled, 0);
  const std::vector<uint8_t> head = {'M', 'Z', 1, 2, 3};

  auto image = [&](std::vector<uint8_t> region) {
    std::vector<uint8_t> bytes = head;
    bytes.insert(bytes.end(), region.begin(), region.end());
    PayloadImage img(bytes);
    img.Seek(static_cast<int64_t>(head.size()));
    return img;
  };

  auto bytesAt = [](PayloadImage& img, int64_t offset, size_t n) {
    std::vector<uint8_t> bytes(n);
    img.Seek(offset);
    img.Read(bytes.data(), n);
    return bytes;
  };

  PayloadImage good = image(scrambled);
  EXPECT_NO_THROW(DescramblePayload(good, "setup.exe"));
  EXPECT_EQ(good.Position(), good.Size());
  EXPECT_EQ(bytesAt(good, static_cast<int64_t>(head.size()), plain.size()), plain);
  EXPECT_EQ(bytesAt(good, 0, head.size()), head);

  std::vector<uint8_t> damaged = scrambled;
  damaged[500] ^= 0x10;
  PayloadImage bad = image(damaged);
  EXPECT_THROW(DescramblePayload(bad, "setup.exe"), ChecksumMismatch);
  EXPECT_EQ(bytesAt(bad, static_cast<int64_t>(head.size()) + 999, 1)[0], plain[999]) << "reads descrambled";
  for (const char* name : {"uninstall.exe", "UNINSTALL.EXE", "UnInstall.Exe"}) {
    PayloadImage copy = image(damaged);
    EXPECT_NO_THROW(DescramblePayload(copy, name)) << name;
  }
  for (const char* name : {"uninstall.exe.bak", "xuninstall.exe", ""}) {
    PayloadImage copy = image(damaged);
    EXPECT_THROW(DescramblePayload(copy, name), ChecksumMismatch) << name;
  }
}

}  // namespace
}  // namespace varnel
