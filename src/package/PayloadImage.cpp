#include "package/PayloadImage.h"

#include "package/Errors.h"

namespace varnel {

void PayloadImage::Assign(std::vector<uint8_t> bytes) {
  bytes_ = std::move(bytes);
  position_ = 0;
}

bool PayloadImage::ReadByte(uint8_t& byte) {
  if (position_ < 0 || position_ >= Size()) return false;
  byte = bytes_[static_cast<size_t>(position_++)];
  return true;
}

std::span<const uint8_t> PayloadImage::Read(size_t n) {
  std::span<const uint8_t> rest = Rest();
  if (n > rest.size()) throw StreamReadError();
  position_ += static_cast<int64_t>(n);
  return rest.first(n);
}

std::span<const uint8_t> PayloadImage::Rest() const {
  if (position_ < 0 || position_ >= Size()) return {};
  return std::span<const uint8_t>(bytes_).subspan(static_cast<size_t>(position_));
}

}  // namespace varnel
