#pragma once
// The installer's bytes with a read position, read through a bounded window
// from wherever they lie: the open executable in the stub, memory in tests.
// Installers of gigabytes never fit one allocation of a 32-bit process, so
// nothing but the window is ever held. The image is the only thing that moves
// the position and the only place that notices running past the end, so every
// block reader inherits the same bounds check. Bytes from the package's
// scrambled region on come out descrambled.
//
// Positions and sizes are 64-bit throughout: a package may reach past 4 GiB.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace varnel {

// Where the image's bytes come from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fixed for the life of the image.
  virtual int64_t Size() = 0;
  // Up to `count` bytes from `offset`; fewer only at the end. May raise when
  // the platform fails the read.
  virtual std::size_t ReadAt(int64_t offset, uint8_t* buffer, std::size_t count) = 0;
  // How many of its bytes the source itself keeps in memory.
  virtual int64_t HeldBytes() const { return 0; }
};

// Bytes already in memory: tests, the fuzzer, benchmarks.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  int64_t Size() override { return static_cast<int64_t>(bytes_.size()); }
  std::size_t ReadAt(int64_t offset, uint8_t* buffer, std::size_t count) override;
  int64_t HeldBytes() const override { return static_cast<int64_t>(bytes_.size()); }

 private:
  std::vector<uint8_t> bytes_;
};

class PayloadImage {
 public:
  // Large enough that reading costs a few calls per megabyte, small enough
  // to be no concern next to the rest of the process.
  static constexpr std::size_t kWindowBytes = std::size_t{1} << 20;
  // The smallest window still holds a whole marker; the largest keeps every
  // span countable by zlib's 32-bit counters.
  static constexpr std::size_t kMinWindowBytes = 64;
  static constexpr std::size_t kMaxWindowBytes = std::size_t{1} << 28;

  PayloadImage() : PayloadImage(std::vector<uint8_t>{}) {}
  explicit PayloadImage(std::vector<uint8_t> bytes, std::size_t window = kWindowBytes);
  // Raises what the source's Size raises.
  explicit PayloadImage(std::unique_ptr<ByteSource> source, std::size_t window = kWindowBytes);

  int64_t Size() const { return size_; }
  int64_t Position() const { return position_; }
  // What is left from the position on; nothing outside the image.
  int64_t Remaining() const { return position_ < 0 || position_ >= size_ ? 0 : size_ - position_; }
  // Any position is accepted; reads from outside the image deliver nothing.
  void Seek(int64_t position) { position_ = position; }

  // Cuts the image short at `size`: what the source holds from there on is
  // not the installer's (a signature's certificate table). Never lengthens it.
  void EndAt(int64_t size);

  // The scrambled region begins at `offset`: from there on every byte is
  // read descrambled, the byte at `offset` with key byte 0.
  void DescrambleFrom(int64_t offset);

  // One byte, or false at the end of the image.
  bool ReadByte(uint8_t& byte) {
    const int64_t at = position_ - windowStart_;
    if (at < 0 || at >= static_cast<int64_t>(filled_)) return ReadByteSlowly(byte);
    byte = window_[static_cast<std::size_t>(at)];
    ++position_;
    return true;
  }
  // The bytes from the position on, without moving it: at least `want` of
  // them, or as many as the window or the image still holds if that is
  // fewer, one contiguous span; empty only at the end. Valid until the next
  // call that reads. Raises what the source raises.
  std::span<const uint8_t> Peek(std::size_t want);
  // Moves the position on by n bytes; raises StreamReadError past the end.
  void Skip(std::size_t n);
  // Exactly n bytes into `out`; raises StreamReadError, moving nothing, when
  // fewer are left.
  void Read(uint8_t* out, std::size_t n);

  // Bytes of the installer held in memory: the window, plus the whole of an
  // image that lives in memory anyway.
  int64_t HeldBytes() const { return static_cast<int64_t>(capacity_) + source_->HeldBytes(); }

 private:
  bool ReadByteSlowly(uint8_t& byte);
  // Descrambles window bytes [from, filled_) that lie in the scrambled region.
  void Descramble(std::size_t from);

  std::unique_ptr<ByteSource> source_;
  int64_t size_ = 0;
  int64_t position_ = 0;
  int64_t scrambledFrom_ = -1;  // none yet
  std::size_t capacity_ = 0;
  std::unique_ptr<uint8_t[]> window_;
  int64_t windowStart_ = 0;  // file offset of window_[0]
  std::size_t filled_ = 0;
};

}  // namespace varnel
