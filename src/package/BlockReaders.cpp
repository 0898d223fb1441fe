#include "package/BlockReaders.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <vector>

#include "package/Errors.h"

namespace varnel {

std::optional<int32_t> ParseInt32(std::string_view text) {
  const bool plus = !text.empty() && text.front() == '+';
  if (plus) text.remove_prefix(1);
  // from_chars takes a "-" but no "+", so a sign is accepted once, either way.
  if (text.empty() || text.front() == '+' || (plus && text.front() == '-')) return std::nullopt;
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

int32_t ToInt32(std::string_view text) {
  const std::optional<int32_t> value = ParseInt32(text);
  if (!value) throw InvalidInteger(text);
  return *value;
}

namespace {

// Releases the decompressor on every way out.
class Inflater {
 public:
  Inflater() {
    if (inflateInit(&stream) != Z_OK) throw DamagedBlock("Cannot start decompression");
  }
  ~Inflater() { inflateEnd(&stream); }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  z_stream stream{};
};

[[noreturn]] void Damaged() { throw DamagedBlock("Damaged data block"); }

// Blocks up to this size are inflated whole, by libdeflate, about twice as
// fast as zlib; the stream and the result are then held at once, so larger
// blocks stream through zlib with bounded memory.
constexpr int32_t kWholeBlockBytes = 8 * 1024 * 1024;

// Room for the stream of a block of `size` bytes: zlib's own bound for what
// it writes, an eighth more than the data, with room to spare. A stream that
// does not fit, as any other that libdeflate does not take, is read again by
// zlib, which then gives the verdict.
int64_t StreamRoom(int32_t size) { return size + size / 8 + 1024; }

struct DecompressorRelease {
  void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

// False, with nothing written and the position unmoved, when libdeflate
// does not take the stream.
bool InflateWhole(PayloadImage& image, ByteSink& sink, int32_t size) {
  const int64_t start = image.Position();
  std::vector<uint8_t> stream(static_cast<std::size_t>(std::min(StreamRoom(size), image.Remaining())));
  image.Read(stream.data(), stream.size());
  image.Seek(start);
  std::vector<uint8_t> out(static_cast<std::size_t>(size));
  const std::unique_ptr<libdeflate_decompressor, DecompressorRelease> decompressor(libdeflate_alloc_decompressor());
  if (!decompressor) throw std::bad_alloc();
  std::size_t consumed = 0;
  std::size_t produced = 0;
  if (libdeflate_zlib_decompress_ex(decompressor.get(), stream.data(), stream.size(), out.data(), out.size(),
                                    &consumed, &produced) != LIBDEFLATE_SUCCESS ||
      produced != out.size()) {
    return false;
  }
  image.Seek(start + static_cast<int64_t>(consumed));
  sink.Write(out.data(), out.size());
  return true;
}

void InflateStreaming(PayloadImage& image, ByteSink& sink, int32_t size) {
  Inflater inflater;
  z_stream& zs = inflater.stream;
  // Pieces as large as the image's window: every write into the file costs a
  // call into the system, which under Wine is measurably more than a copy.
  std::vector<uint8_t> buffer(PayloadImage::kWindowBytes);
  int64_t produced = 0;
  for (;;) {
    if (zs.avail_in == 0) {
      // The image's window, refilled once zlib has taken all of it.
      const std::span<const uint8_t> input = image.Peek(PayloadImage::kWindowBytes);
      zs.next_in = const_cast<Bytef*>(input.data());
      zs.avail_in = static_cast<uInt>(input.size());
    }
    // One byte more than still expected, so an over-long stream shows itself
    // without ever handing the sink more than size bytes.
    const int64_t room = std::min<int64_t>(static_cast<int64_t>(buffer.size()), size - produced + 1);
    zs.next_out = buffer.data();
    zs.avail_out = static_cast<uInt>(room);
    const uInt offered = zs.avail_in;
    const int status = inflate(&zs, Z_NO_FLUSH);
    // The position follows exactly what zlib consumed, so at the stream's end
    // it stands right after the Adler-32 trailer.
    image.Skip(offered - zs.avail_in);
    const int64_t got = room - zs.avail_out;
    if (produced + got > size) Damaged();
    if (got > 0) sink.Write(buffer.data(), static_cast<size_t>(got));
    produced += got;
    if (status == Z_STREAM_END) break;
    if (status != Z_OK) Damaged();  // corrupt data, or the image ran out
  }
  if (produced != size) Damaged();
}

}  // namespace

bool InflateBlock(PayloadImage& image, ByteSink& sink, int32_t size) {
  if (size < 0) Damaged();
  if (size > kWholeBlockBytes || !InflateWhole(image, sink, size)) InflateStreaming(image, sink, size);
  return true;
}

std::vector<uint8_t> InflateToMemory(PayloadImage& image, int32_t size) {
  MemorySink sink;
  InflateBlock(image, sink, size);
  return std::move(sink.bytes);
}

std::string ReadRawBlock(PayloadImage& image, int32_t size) {
  // Judged before the text's room is made: a size beyond the image is refused
  // without allocating it.
  if (size < 0 || size > image.Remaining()) throw StreamReadError();
  std::string text(static_cast<size_t>(size), '\0');
  image.Read(reinterpret_cast<uint8_t*>(text.data()), text.size());
  return text;
}

}  // namespace varnel
