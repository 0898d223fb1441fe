/*
 * Wraps zlib to produce raw deflate pieces that join into one zlib stream, plus Adler-32 helpers
 * and a one-piece Compress. Each DeflatePiece call uses its own z_stream, primed with up to
 * kDeflateHistory preceding bytes as a dictionary.
 */
#include "Deflate.h"

#include <zlib.h>

#include <stdexcept>

namespace varnel {

void DeflatePiece(std::span<const uint8_t> history, std::span<const uint8_t> data, bool last,
                  std::vector<uint8_t>& out) {
  z_stream stream{};
  // Raw deflate: the header and trailer belong to the whole stream, not to a piece.
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("cannot start compression");
  // Ends the stream on every exit, throws included.
  struct End {
    z_stream& s;
    ~End() { deflateEnd(&s); }
  } end{stream};
  // Keeps only the last 32 KiB, the bytes nearest the piece.
  if (history.size() > kDeflateHistory) history = history.last(kDeflateHistory);
  if (!history.empty() && deflateSetDictionary(&stream, history.data(), static_cast<uInt>(history.size())) != Z_OK)
    throw std::runtime_error("cannot start compression");

  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  // A sync flush ends with an empty stored block, aligned to a byte; the
  // final piece finishes the deflate data instead.
  const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
  // deflateBound plus 16 bytes of margin for the flush marker; each pass appends this much room.
  size_t room = deflateBound(&stream, static_cast<uLong>(data.size())) + 16;
  for (;;) {
    const size_t start = out.size();
    out.resize(start + room);
    stream.next_out = out.data() + start;
    stream.avail_out = static_cast<uInt>(room);
    const int status = deflate(&stream, flush);
    // Drops the part of the room deflate left unused.
    out.erase(out.end() - stream.avail_out, out.end());
    if (status == Z_STREAM_ERROR) throw std::runtime_error("compression failed");
    // A non-final piece is done when deflate left output space free, meaning the flush completed;
    // otherwise another pass appends more room.
    if (last ? status == Z_STREAM_END : stream.avail_out != 0) return;
  }
}

void AppendZlibTrailer(uint32_t adler, std::vector<uint8_t>& out) {
  // Big-endian: 0x12345678 is appended as 12 34 56 78.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(adler >> shift));
}

uint32_t Adler32(std::span<const uint8_t> data) {
  return static_cast<uint32_t>(adler32(adler32(0, nullptr, 0), data.data(), static_cast<uInt>(data.size())));
}

uint32_t Adler32Combine(uint32_t first, uint32_t second, size_t secondSize) {
  return static_cast<uint32_t>(adler32_combine(first, second, static_cast<z_off_t>(secondSize)));
}

std::vector<uint8_t> Compress(std::span<const uint8_t> data) {
  std::vector<uint8_t> stream(std::begin(kZlibHeader), std::end(kZlibHeader));
  DeflatePiece({}, data, true, stream);
  AppendZlibTrailer(Adler32(data), stream);
  return stream;
}

}  // namespace varnel
