// The executable's header as signing leaves it: where a certificate table
// is believed to begin, and the header an uninstaller copy gets.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "package/PeCertificate.h"
#include "support/PeFixture.h"

namespace varnel {
namespace {

using test::kFixtureChecksumAt;
using test::kFixturePe32;
using test::kFixturePe32Plus;
using test::PeStub;
using test::PutLittle;
using test::SetSecurityEntry;

std::vector<uint8_t> Head(const std::vector<uint8_t>& file) {
  return {file.begin(), file.begin() + static_cast<std::ptrdiff_t>(std::min(file.size(), kPeHeadBytes))};
}

// Catches: a table at the end of the file not found, in either header form.
TEST(PeCertificate, FindsTheTableASigningToolAppends) {
  for (const uint16_t magic : {kFixturePe32, kFixturePe32Plus}) {
    const std::vector<uint8_t> file = test::Signed(PeStub(1021, magic), 48, magic);
    const std::optional<CertificateTable> table = FindCertificateTable(Head(file), std::ssize(file));
    ASSERT_TRUE(table) << magic;
    EXPECT_EQ(table->offset, 1024) << magic;
    EXPECT_EQ(table->size, 48) << magic;
  }
}

// Catches: a header that lies about its table believed, so the package would
// be cut at a forged place or read past the file; a forged offset wrapping
// around 32 bits; reading outside the bytes at hand (ASan).
TEST(PeCertificate, AHeaderThatCannotBeRightMeansUnsigned) {
  const int64_t fileSize = 1088;  // a real table would be 1024 + 64
  struct Case {
    const char* what;
    uint32_t offset, size;
  };
  const Case entries[] = {
      {"no entry", 0, 0},
      {"outside the file", 4096, 64},
      {"offset + size past 4 GiB", 0xFFFFFFF8u, 0x50},
      {"size past 4 GiB from a real offset", 1024, 0xFFFFFFFFu},
      {"not at the end", 1024, 32},
      {"past the end", 1024, 72},
      {"not 8-byte aligned", 1020, 68},
      {"shorter than a certificate's header", 1084, 4},
      {"inside the headers", 0, 1088},
  };
  for (const Case& c : entries) {
    std::vector<uint8_t> file = PeStub(fileSize);
    SetSecurityEntry(file, c.offset, c.size);
    EXPECT_FALSE(FindCertificateTable(Head(file), fileSize)) << c.what;
  }

  std::vector<uint8_t> signedFile = test::Signed(PeStub(1024));
  const auto forged = [&](const char* what, auto change) {
    std::vector<uint8_t> file = signedFile;
    change(file);
    EXPECT_FALSE(FindCertificateTable(Head(file), std::ssize(file))) << what;
  };
  forged("too few data directories", [](auto& f) { PutLittle(f, test::kFixtureOptionalAt + 92, 4, 4); });
  forged("optional header too short for the entry",
         [](auto& f) { PutLittle(f, test::kFixturePeAt + 4 + 16, 128, 2); });
  forged("unknown optional header form", [](auto& f) { PutLittle(f, test::kFixtureOptionalAt, 0x107, 2); });
  forged("no PE signature", [](auto& f) { f[test::kFixturePeAt] = 'N'; });
  forged("no MZ", [](auto& f) { f[0] = 'Z'; });
  forged("PE header beyond the bytes at hand", [](auto& f) { PutLittle(f, 0x3C, 0xFFFFFFF0u, 4); });
  forged("PE header in the last bytes at hand", [](auto& f) { PutLittle(f, 0x3C, static_cast<uint32_t>(f.size() - 6), 4); });
  // Only the first bytes of the file, cut inside the optional header.
  EXPECT_FALSE(FindCertificateTable({signedFile.data(), test::kFixtureOptionalAt + 100}, std::ssize(signedFile)));
  EXPECT_FALSE(FindCertificateTable({}, 0));
}

// Catches: an uninstaller keeping an entry that names a table it lacks, or a
// checksum computed for the signed whole; any other header byte changed; an
// unsigned header touched at all.
TEST(PeCertificate, DroppingTheEntryZeroesItAndTheChecksumOnly) {
  const std::vector<uint8_t> signedFile = test::Signed(PeStub(1024));
  std::vector<uint8_t> head = Head(signedFile);
  ASSERT_TRUE(HasCertificateEntry(head));
  EXPECT_TRUE(DropCertificateEntry(head));
  EXPECT_FALSE(HasCertificateEntry(head));
  std::vector<uint8_t> expected = Head(signedFile);
  SetSecurityEntry(expected, 0, 0);
  PutLittle(expected, kFixtureChecksumAt, 0, 4);
  EXPECT_EQ(head, expected);

  // A forged entry is no more true of the copy than a real one.
  std::vector<uint8_t> forged = PeStub(1024);
  SetSecurityEntry(forged, 4096, 64);
  EXPECT_TRUE(DropCertificateEntry(forged));
  EXPECT_FALSE(HasCertificateEntry(forged));

  for (std::vector<uint8_t> untouched : {PeStub(1024), std::vector<uint8_t>(300, 0x4D), std::vector<uint8_t>{}}) {
    const std::vector<uint8_t> before = untouched;
    EXPECT_FALSE(DropCertificateEntry(untouched));
    EXPECT_EQ(untouched, before);
  }
}

}  // namespace
}  // namespace varnel
