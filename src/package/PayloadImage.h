#pragma once
// The installer's bytes in memory with a read position. It is the only thing
// that moves the position, and the only place that notices running past the
// end, so every block reader inherits the same bounds check.
// Kept as its own type so it can later become a streaming view of the file.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace varnel {

class PayloadImage {
 public:
  PayloadImage() = default;
  explicit PayloadImage(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  void Assign(std::vector<uint8_t> bytes);

  int64_t Size() const { return static_cast<int64_t>(bytes_.size()); }
  int64_t Position() const { return position_; }
  // Any position is accepted; reads from outside the image deliver nothing.
  void Seek(int64_t position) { position_ = position; }

  // One byte, or false at the end of the image.
  bool ReadByte(uint8_t& byte);
  // Exactly n bytes; throws StreamReadError when fewer are left.
  std::span<const uint8_t> Read(size_t n);
  // What is left from the position on, without moving it.
  std::span<const uint8_t> Rest() const;

  std::span<uint8_t> Bytes() { return bytes_; }
  std::span<const uint8_t> Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  int64_t position_ = 0;
};

}  // namespace varnel
