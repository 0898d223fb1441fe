// Signed installers: signing pads the file with zeros to 8 bytes and appends
// a certificate table after the package. The package and its checksum end
// where the table begins, for the stub's reader and varnel alike; a header
// that cannot be right is read as no signature at all.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Commands.h"
#include "PackageWriter.h"
#include "package/BlockSequence.h"
#include "package/Errors.h"
#include "package/Package.h"
#include "support/PackageFixture.h"
#include "support/PeFixture.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A package of `extra` more about-text bytes, so the installer's length, and
// with it the signing tool's padding, differs from one to the next.
Bytes Installer(std::size_t extra) {
  const std::string about(1 + extra, 'a');
  const ControlLines lines = {{"AppName", "Signed"},
                              {"infoAbout", std::to_string(about.size())},
                              {"infoInstall", "1"},
                              {"Filecount", "1"},
                              {"f1", "<a.txt><5>"}};
  const Bytes five = {'h', 'e', 'l', 'l', 'o'};
  return test::Assemble(test::PeStub(), ControlBlockText(lines) + about + "L" + test::Compressed(five));
}

int64_t Size(const Bytes& bytes) { return static_cast<int64_t>(bytes.size()); }

// Catches: the checksum run over the certificate table or over the signing
// tool's zero padding, for any padding length; the package read past its
// end; an unsigned installer read otherwise than before.
TEST(SignedPackage, EndsWhereTheCertificateTableBegins) {
  for (std::size_t extra = 0; extra < 8; ++extra) {
    const Bytes unsigned_ = Installer(extra);
    const Bytes signedFile = test::Signed(unsigned_, 1504);
    const int64_t tableAt = Size(signedFile) - 1504;
    ASSERT_EQ(tableAt - Size(unsigned_), static_cast<int64_t>((8 - unsigned_.size() % 8) % 8));

    PayloadImage image(signedFile);
    const PackageHeader header = OpenPackage(image, "setup.exe");
    ASSERT_TRUE(header.certificate) << extra;
    EXPECT_EQ(header.certificate->offset, tableAt) << extra;
    EXPECT_EQ(image.Size(), tableAt) << extra;
    EXPECT_EQ(header.controls.Value("AppName"), "Signed") << extra;
    const PackageBlocks blocks = WalkBlocks(image, header.controls, true,
                                            [](const Block&) -> ByteSink& { return DiscardingSink(); });
    EXPECT_EQ(blocks.blocks.back().name, "a.txt") << extra;

    PayloadImage plain(unsigned_);
    EXPECT_FALSE(OpenPackage(plain, "setup.exe").certificate) << extra;
    EXPECT_EQ(plain.Size(), Size(unsigned_)) << extra;
  }
}

// Catches: the signed reading forgiving real damage, either inside the
// package or in its last bytes, where the padding is looked for; a table
// that is not at the end of the file (bytes appended after signing) taken
// for a signature.
TEST(SignedPackage, DamageIsStillDamage) {
  const Bytes signedFile = test::Signed(Installer(3));
  const int64_t tableAt = Size(signedFile) - 64;
  const int64_t packageEnd = Size(Installer(3));
  struct Case {
    const char* what;
    int64_t at;
  } cases[] = {{"a byte in the control block", 1024 + 30}, {"the package's last byte", packageEnd - 1}};
  for (const Case& c : cases) {
    Bytes damaged = signedFile;
    damaged[static_cast<std::size_t>(c.at)] ^= 0x10;
    PayloadImage image(damaged);
    EXPECT_THROW(OpenPackage(image, "setup.exe"), ChecksumMismatch) << c.what;
  }
  ASSERT_LT(packageEnd, tableAt);
  Bytes appended = signedFile;
  appended.push_back('x');
  PayloadImage image(appended);
  EXPECT_THROW(OpenPackage(image, "setup.exe"), ChecksumMismatch);
}

// Catches: a forged entry pointing outside the file trusted, cutting the
// package short or reading beyond the file, instead of reading the file as
// the unsigned installer it is.
TEST(SignedPackage, AForgedEntryIsReadAsUnsigned) {
  for (const auto& [offset, size] : {std::pair<uint32_t, uint32_t>{0x7FFFFFF8u, 64}, {0xFFFFFFF8u, 0x10}}) {
    Bytes forged = Installer(0);  // the header lies in the stub, outside the checksum
    test::SetSecurityEntry(forged, offset, size);
    PayloadImage image(forged);
    const PackageHeader header = OpenPackage(image, "setup.exe");
    EXPECT_FALSE(header.certificate);
    EXPECT_EQ(image.Size(), Size(forged));
  }
}

// Catches: verify or list failing a signed installer, or not saying whether a
// signature is there.
TEST(SignedPackage, VerifyAndListSaySignedOrNot) {
  test::TempFolder folder;
  const fs::path plain = folder.path() / "plain.exe", signedFile = folder.path() / "signed.exe";
  test::WriteFile(plain, Installer(5));
  test::WriteFile(signedFile, test::Signed(Installer(5), 1504));
  const std::string table =
      "signed: certificate table at offset " + std::to_string(fs::file_size(signedFile) - 1504) + ", 1504 bytes";
  struct Case {
    fs::path file;
    std::string note;
  } cases[] = {{plain, "not signed"}, {signedFile, table}};
  for (const Case& c : cases) {
    std::ostringstream verified, listed, err;
    EXPECT_EQ(VerifyCommand(c.file.string(), verified, err), 0) << err.str();
    EXPECT_NE(verified.str().find("checksum balanced; " + c.note), std::string::npos) << verified.str();
    EXPECT_EQ(ListCommand(c.file.string(), listed, err), 0) << err.str();
    EXPECT_NE(listed.str().find("Signature: " + c.note), std::string::npos) << listed.str();
  }
}

// Catches: a signed stub packed, giving an installer whose signature covers
// only the stub and whose package lies behind the certificate table.
TEST(SignedPackage, PackRefusesASignedStub) {
  Bytes forgedEntry = test::PeStub();
  test::SetSecurityEntry(forgedEntry, 4096, 64);
  for (const Bytes& stub : {test::Signed(test::PeStub()), forgedEntry}) {
    try {
      CheckStub(stub);
      ADD_FAILURE() << "a signed stub accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("the stub is signed"), std::string::npos) << e.what();
    }
  }
  EXPECT_NO_THROW(CheckStub(test::PeStub()));
}

}  // namespace
}  // namespace varnel
