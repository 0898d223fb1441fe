#pragma once
// The executable's own header, as far as signing concerns the package.
// Authenticode signing appends a certificate table to the end of the file
// and names it in the header's security entry (data directory 4). The
// package ends where that table begins; an uninstaller cut from the front
// of a signed installer must not keep an entry naming a table it lacks.
//
// Every field is read bounds-checked from the leading bytes handed in: a
// header that is missing, cut short or lying about its table counts as no
// table at all, so such a file is read as an unsigned one.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace varnel {

// How many leading bytes of a file to hand in: linkers put the headers in
// the first page.
inline constexpr std::size_t kPeHeadBytes = 4096;

// Signing tools start the table on a multiple of this, padding the file
// with zero bytes up to it first.
inline constexpr int64_t kCertificateAlignment = 8;

struct CertificateTable {
  int64_t offset = 0;  // a file offset, not an address
  int64_t size = 0;
};

// The certificate table of a file of fileSize bytes whose leading bytes are
// `head`, when the header names one that can be real: 8-byte aligned, past
// the headers, at least one certificate's header long and ending exactly at
// the end of the file. Otherwise nothing, and the file counts as unsigned.
std::optional<CertificateTable> FindCertificateTable(std::span<const uint8_t> head, int64_t fileSize);

// Whether the header's security entry is anything but zero: the file is
// signed, or claims to be. Judged without the file's size, for a stub that
// is to be packed.
bool HasCertificateEntry(std::span<const uint8_t> head);

// For a copy of the file's leading bytes that leaves the table behind:
// zeroes the security entry and the header's checksum, which the signing
// tool had set for the whole file and which no longer holds. A zero
// checksum is the header's way of saying none was computed. A header
// without an entry is left exactly as it is. Returns whether it changed.
bool DropCertificateEntry(std::span<uint8_t> head);

}  // namespace varnel
