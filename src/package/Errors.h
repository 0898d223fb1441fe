#pragma once
// The failures of reading a package. Start-up turns the first three, and any
// other failure before the control block is read, into its four messages.

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace varnel {

struct MarkerNotFound : std::runtime_error {
  MarkerNotFound() : std::runtime_error("start marker not found") {}
};
struct ControlBlockUnterminated : std::runtime_error {
  ControlBlockUnterminated() : std::runtime_error("control block has no end marker") {}
};
struct ChecksumMismatch : std::runtime_error {
  ChecksumMismatch() : std::runtime_error("checksum does not balance") {}
};
// Reading past the end of the image; raised only by PayloadImage.
struct StreamReadError : std::runtime_error {
  StreamReadError() : std::runtime_error("Stream read error") {}
};
// A compressed block that is corrupt or does not hold its declared size.
struct DamagedBlock : std::runtime_error {
  using std::runtime_error::runtime_error;
};
struct InvalidInteger : std::runtime_error {
  explicit InvalidInteger(std::string_view text)
      : std::runtime_error("'" + std::string(text) + "' is not a valid integer value") {}
};

// The message shown when the package cannot be opened.
std::string DamagedPackageMessage(std::exception_ptr failure);

}  // namespace varnel
