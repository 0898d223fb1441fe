#pragma once
// Finding, descrambling, verifying and reading the package's control block:
// everything start-up must get right before it may trust a single value.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "package/ControlList.h"
#include "package/PayloadImage.h"
#include "package/PeCertificate.h"

namespace varnel {

// Searches from position for the first occurrence of marker. On success
// position is the marker's offset + 1 and so is the image position. Every byte
// is a candidate in turn: a failed candidate never hides a later match.
bool FindMarker(std::string_view marker, PayloadImage& image, int64_t& position);

// Makes the image descramble from its position on and reads it to the end
// once, checking that the plain bytes XOR to 0. A copy running as the
// uninstaller is cut short and is excused, which is why the running file's
// name is needed. Up to `padding` zero bytes at the image's end may be a
// signing tool's alignment in front of its certificate table rather than
// the package's own: the package balances when it ends before any of them.
// Throws ChecksumMismatch; the image reads descrambled either way. Leaves the
// image at its end.
void DescramblePayload(PayloadImage& image, std::string_view runningFileName, std::size_t padding = 0);

// Reads lines from the image position (the start marker's second byte) until
// a line ends with endMarker; the image then stands right after it.
// Throws ControlBlockUnterminated when the image ends first, or when the
// block grows past kMaxControlBlockBytes without its end marker.
ControlList ReadControlBlock(PayloadImage& image, std::string_view endMarker);

struct PackageHeader {
  ControlList controls;
  int64_t dataStart = 0;  // file offset of the first data block
  // A signed installer's certificate table, where the package ends.
  std::optional<CertificateTable> certificate;
};

// The whole guarded opening of a package: the marker search and the checksum
// are one sequential pass over the image, then the control block is read
// again from its start. The image ends at the certificate table its header
// names, if it names one that can be real. Leaves the image at dataStart.
// Throws MarkerNotFound, ChecksumMismatch or ControlBlockUnterminated.
PackageHeader OpenPackage(PayloadImage& image, std::string_view runningFileName);

}  // namespace varnel
