#pragma once
// Executable headers for tests: a minimal PE header as a linker lays it out,
// and the change a signing tool makes to a file (zero padding to 8 bytes, a
// certificate table appended, the header's security entry and checksum set).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace varnel::test {

constexpr std::size_t kFixturePeAt = 0x80;                       // where the PE signature lies
constexpr std::size_t kFixtureOptionalAt = kFixturePeAt + 4 + 20;  // the optional header
constexpr std::size_t kFixtureChecksumAt = kFixtureOptionalAt + 64;
constexpr uint16_t kFixturePe32 = 0x10B;
constexpr uint16_t kFixturePe32Plus = 0x20B;

inline void PutLittle(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// Where the security entry (data directory 4) lies for a header of that form.
constexpr std::size_t FixtureSecurityAt(uint16_t magic) {
  return kFixtureOptionalAt + (magic == kFixturePe32Plus ? 112 : 96) + 4 * 8;
}

// `size` bytes (at least 512) starting with a PE header of the given form
// with all 16 data directories and a non-zero checksum, the rest bytes that
// are not zero.
inline std::vector<uint8_t> PeStub(std::size_t size = 1024, uint16_t magic = kFixturePe32) {
  std::vector<uint8_t> stub(size);
  for (std::size_t i = 0; i < size; ++i) stub[i] = static_cast<uint8_t>(0x41 + i % 26);
  std::fill(stub.begin(), stub.begin() + 512, 0);
  stub[0] = 'M', stub[1] = 'Z';
  PutLittle(stub, 0x3C, kFixturePeAt, 4);
  stub[kFixturePeAt] = 'P', stub[kFixturePeAt + 1] = 'E';
  PutLittle(stub, kFixturePeAt + 4, 0x14C, 2);  // i386
  const uint32_t optionalSize = magic == kFixturePe32Plus ? 240 : 224;
  PutLittle(stub, kFixturePeAt + 4 + 16, optionalSize, 2);
  PutLittle(stub, kFixtureOptionalAt, magic, 2);
  PutLittle(stub, kFixtureChecksumAt, 0x0001D2C5, 4);
  PutLittle(stub, kFixtureOptionalAt + (magic == kFixturePe32Plus ? 108 : 92), 16, 4);
  return stub;
}

inline void SetSecurityEntry(std::vector<uint8_t>& file, uint32_t offset, uint32_t size,
                             uint16_t magic = kFixturePe32) {
  PutLittle(file, FixtureSecurityAt(magic), offset, 4);
  PutLittle(file, FixtureSecurityAt(magic) + 4, size, 4);
}

// The file as a signing tool leaves it: zeros up to a multiple of 8, then a
// certificate table of tableBytes (a multiple of 8), named by the header.
inline std::vector<uint8_t> Signed(std::vector<uint8_t> file, std::size_t tableBytes = 64,
                                   uint16_t magic = kFixturePe32) {
  file.resize((file.size() + 7) / 8 * 8, 0);
  const std::size_t offset = file.size();
  file.resize(offset + tableBytes, 0x30);
  PutLittle(file, offset, static_cast<uint32_t>(tableBytes), 4);  // the certificate's own length
  SetSecurityEntry(file, static_cast<uint32_t>(offset), static_cast<uint32_t>(tableBytes), magic);
  PutLittle(file, kFixtureChecksumAt, 0x0002A1B3, 4);
  return file;
}

}  // namespace varnel::test
