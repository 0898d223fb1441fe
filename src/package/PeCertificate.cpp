#include "package/PeCertificate.h"

#include <cstring>

namespace varnel {
namespace {

// The DOS header's pointer to the PE signature, which the file header (20
// bytes) and the optional header follow.
constexpr uint64_t kPeOffsetAt = 0x3C;
constexpr uint64_t kFileHeaderBytes = 20;
constexpr uint64_t kOptionalSizeAt = 16;  // in the file header
constexpr uint16_t kPe32 = 0x10B;
constexpr uint16_t kPe32Plus = 0x20B;
// In the optional header, alike in both forms.
constexpr uint64_t kChecksumAt = 64;
constexpr uint64_t kSecurityDirectory = 4;
constexpr uint64_t kDirectoryBytes = 8;
// A certificate table holds at least one certificate's length, revision and
// type.
constexpr int64_t kCertificateHeaderBytes = 8;

// Where the fields of interest lie in the file, once found in bounds.
struct HeaderFields {
  uint64_t checksum;
  uint64_t security;
  uint64_t headersEnd;  // the end of the optional header
};

uint32_t Little(std::span<const uint8_t> bytes, uint64_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<uint64_t>(i)];
  return value;
}

// Positions are 64-bit, so a forged offset near 4 GiB cannot wrap around
// into the bytes at hand.
std::optional<HeaderFields> LocateFields(std::span<const uint8_t> head) {
  const uint64_t size = head.size();
  if (size < kPeOffsetAt + 4 || head[0] != 'M' || head[1] != 'Z') return std::nullopt;
  const uint64_t pe = Little(head, kPeOffsetAt, 4);
  const uint64_t optional = pe + 4 + kFileHeaderBytes;
  if (optional + 2 > size || std::memcmp(head.data() + pe, "PE\0\0", 4) != 0) return std::nullopt;
  uint64_t countAt = 0, directoriesAt = 0;
  switch (Little(head, optional, 2)) {
    case kPe32: countAt = 92, directoriesAt = 96; break;
    case kPe32Plus: countAt = 108, directoriesAt = 112; break;
    default: return std::nullopt;
  }
  const uint64_t optionalSize = Little(head, pe + 4 + kOptionalSizeAt, 2);
  const uint64_t directoriesEnd = directoriesAt + (kSecurityDirectory + 1) * kDirectoryBytes;
  if (directoriesEnd > optionalSize || optional + directoriesEnd > size) return std::nullopt;
  if (Little(head, optional + countAt, 4) <= kSecurityDirectory) return std::nullopt;
  return HeaderFields{optional + kChecksumAt, optional + directoriesAt + kSecurityDirectory * kDirectoryBytes,
                      optional + optionalSize};
}

}  // namespace

std::optional<CertificateTable> FindCertificateTable(std::span<const uint8_t> head, int64_t fileSize) {
  const std::optional<HeaderFields> fields = LocateFields(head);
  if (!fields) return std::nullopt;
  const CertificateTable table{Little(head, fields->security, 4), Little(head, fields->security + 4, 4)};
  const bool sane = table.size >= kCertificateHeaderBytes && table.offset % kCertificateAlignment == 0 &&
                    table.offset >= static_cast<int64_t>(fields->headersEnd) && table.offset + table.size == fileSize;
  if (!sane) return std::nullopt;
  return table;
}

bool HasCertificateEntry(std::span<const uint8_t> head) {
  const std::optional<HeaderFields> fields = LocateFields(head);
  return fields && (Little(head, fields->security, 4) != 0 || Little(head, fields->security + 4, 4) != 0);
}

bool DropCertificateEntry(std::span<uint8_t> head) {
  if (!HasCertificateEntry(head)) return false;
  const HeaderFields fields = *LocateFields(head);
  std::memset(head.data() + fields.security, 0, kDirectoryBytes);
  std::memset(head.data() + fields.checksum, 0, 4);
  return true;
}

}  // namespace varnel
