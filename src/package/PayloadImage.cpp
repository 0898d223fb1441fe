/*
 * Serves a byte source through one reusable window: Peek fills the window from the current
 * position, and Read, Skip and ReadByteSlowly consume from it by moving position_. The window
 * holds filled_ bytes of the image, starting at windowStart_. Once DescrambleFrom names an offset,
 * each byte at or past it is XORed with the key as it enters the window, so callers see plain
 * bytes. EndAt can shorten the image, and reads stop at that end.
 */
#include "package/PayloadImage.h"

#include <algorithm>
#include <cstring>

#include "package/Errors.h"
#include "package/Layout.h"
#include "package/Scramble.h"

namespace varnel {

// Copies at most count bytes and returns how many it copied. An offset before 0, or at or past the
// end, gives 0, which the window fill takes as the source's end.
std::size_t MemorySource::ReadAt(int64_t offset, uint8_t* buffer, std::size_t count) {
  if (offset < 0 || offset >= Size()) return 0;
  const std::size_t n = static_cast<std::size_t>(std::min<int64_t>(static_cast<int64_t>(count), Size() - offset));
  std::memcpy(buffer, bytes_.data() + offset, n);
  return n;
}

PayloadImage::PayloadImage(std::vector<uint8_t> bytes, std::size_t window)
    : PayloadImage(std::make_unique<MemorySource>(std::move(bytes)), window) {}

PayloadImage::PayloadImage(std::unique_ptr<ByteSource> source, std::size_t window)
    : source_(std::move(source)), size_(source_->Size()) {
  // A small image needs no more window than itself.
  const int64_t wanted = std::min<int64_t>(std::clamp(window, kMinWindowBytes, kMaxWindowBytes), size_);
  // The requested window is kept within its limits and then cut to the image size, but it is never
  // smaller than kMinWindowBytes, so even an empty image gets a window.
  capacity_ = static_cast<std::size_t>(std::max<int64_t>(wanted, kMinWindowBytes));
  window_ = std::make_unique<uint8_t[]>(capacity_);
}

void PayloadImage::EndAt(int64_t size) {
  // The clamp can only shorten the image, never lengthen it.
  size_ = std::clamp<int64_t>(size, 0, size_);
  // Window bytes past the new end are no longer the image's.
  filled_ = static_cast<std::size_t>(std::clamp<int64_t>(size_ - windowStart_, 0, static_cast<int64_t>(filled_)));
}

void PayloadImage::DescrambleFrom(int64_t offset) {
  // XOR undoes itself: the window is first put back as stored.
  if (scrambledFrom_ >= 0) Descramble(0);
  scrambledFrom_ = offset;
  Descramble(0);
}

void PayloadImage::Descramble(std::size_t from) {
  if (scrambledFrom_ < 0) return;
  // Only bytes from window index from onward, and none before scrambledFrom_, are XORed. The key
  // index counts from scrambledFrom_: with scrambledFrom_ at 10, a window starting at 60 begins at
  // key byte 50 % 49 = 1.
  const int64_t first = std::max(windowStart_ + static_cast<int64_t>(from), scrambledFrom_);
  const int64_t end = windowStart_ + static_cast<int64_t>(filled_);
  if (first >= end) return;
  const std::span<uint8_t> bytes(window_.get() + (first - windowStart_), static_cast<std::size_t>(end - first));
  ApplyScrambleKey(bytes, static_cast<std::size_t>((first - scrambledFrom_) % ScrambleKey.size()));
}

std::span<const uint8_t> PayloadImage::Peek(std::size_t want) {
  const int64_t left = Remaining();
  if (left == 0) return {};
  // want is cut to the capacity and to what is left. The returned span may hold more bytes than
  // want, or fewer if the source comes up short.
  want = static_cast<std::size_t>(std::min<int64_t>(std::min(want, capacity_), left));
  const int64_t at = position_ - windowStart_;
  if (at >= 0 && at < static_cast<int64_t>(filled_)) {
    const std::size_t held = filled_ - static_cast<std::size_t>(at);
    if (held >= want) return {window_.get() + at, held};
    // Too few for one span: what is held moves to the front and the rest follows.
    std::memmove(window_.get(), window_.get() + at, held);
    filled_ = held;
  } else {
    filled_ = 0;
  }
  windowStart_ = position_;
  const std::size_t kept = filled_;
  const std::size_t room = static_cast<std::size_t>(std::min<int64_t>(
      static_cast<int64_t>(capacity_ - filled_), size_ - windowStart_ - static_cast<int64_t>(filled_)));
  const std::size_t target = filled_ + room;
  while (filled_ < target) {
    const std::size_t got = source_->ReadAt(windowStart_ + static_cast<int64_t>(filled_), window_.get() + filled_,
                                            target - filled_);
    if (got == 0) break;  // the source came up short: its end is here
    filled_ += got;
  }
  // Only the bytes read in this call are descrambled: the kept bytes were descrambled when they
  // first came in, and XORing them again would scramble them back.
  Descramble(kept);
  return {window_.get(), filled_};
}

void PayloadImage::Skip(std::size_t n) {
  // Checked before the position moves, so a refused skip leaves the position where it was.
  if (static_cast<uint64_t>(n) > static_cast<uint64_t>(Remaining())) throw StreamReadError();
  position_ += static_cast<int64_t>(n);
}

void PayloadImage::Read(uint8_t* out, std::size_t n) {
  if (static_cast<uint64_t>(n) > static_cast<uint64_t>(Remaining())) throw StreamReadError();
  while (n > 0) {
    const std::span<const uint8_t> bytes = Peek(n);
    if (bytes.empty()) throw StreamReadError();
    const std::size_t take = std::min(n, bytes.size());
    std::memcpy(out, bytes.data(), take);
    out += take;
    n -= take;
    position_ += static_cast<int64_t>(take);
  }
}

bool PayloadImage::ReadByteSlowly(uint8_t& byte) {
  // At the image's end this returns false rather than throwing.
  const std::span<const uint8_t> bytes = Peek(1);
  if (bytes.empty()) return false;
  byte = bytes[0];
  ++position_;
  return true;
}

}  // namespace varnel
