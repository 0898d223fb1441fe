#pragma once
// Readers for the data blocks and the values that describe them. Each reader
// consumes its block at the image position and leaves the position right
// after it, so calling them in package order walks the blocks.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "package/PayloadImage.h"

namespace varnel {

// A signed 32-bit decimal number, with one sign at most; nothing otherwise.
std::optional<int32_t> ParseInt32(std::string_view text);
// The same; throws InvalidInteger when the text is no such number.
int32_t ToInt32(std::string_view text);

// Where decompressed bytes go: memory, or a file being installed.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(const uint8_t* data, size_t size) = 0;
};

class MemorySink : public ByteSink {
 public:
  std::vector<uint8_t> bytes;
  void Write(const uint8_t* data, size_t size) override { bytes.insert(bytes.end(), data, data + size); }
};

// Decompresses the zlib stream at the image position into sink. The stream must
// hold exactly size bytes (0 only as a complete empty stream); anything else,
// a corrupt or truncated stream, throws DamagedBlock. On success the position
// stands right after the stream's Adler-32 trailer. Returns true.
bool InflateBlock(PayloadImage& image, ByteSink& sink, int32_t size);

std::vector<uint8_t> InflateToMemory(PayloadImage& image, int32_t size);

// Exactly size raw bytes; throws StreamReadError when the image ends first.
std::string ReadRawBlock(PayloadImage& image, int32_t size);

}  // namespace varnel
