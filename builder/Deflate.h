#pragma once
// The one place the builder compresses. A block is one zlib stream; a large
// file's stream is made of pieces deflated independently, each primed with the
// bytes before it, so pieces can be deflated on any thread in any order and
// still join into the same stream. Swapping the compressor means changing
// DeflatePiece and the header that names its level.

#include <cstdint>
#include <span>
#include <vector>

namespace varnel {

// The stream's first two bytes: deflate, a 32 KiB window, the default level.
inline constexpr uint8_t kZlibHeader[2] = {0x78, 0x9C};

// How much of the bytes before a piece the compressor can refer back to.
inline constexpr size_t kDeflateHistory = 32 * 1024;

// Appends to out the deflate data of `data`, able to refer back into
// `history` (the bytes just before it in the same stream, at most
// kDeflateHistory of them count). The last piece ends the deflate data;
// any other ends on a byte boundary, so the next piece can follow directly.
void DeflatePiece(std::span<const uint8_t> history, std::span<const uint8_t> data, bool last,
                  std::vector<uint8_t>& out);

// The four bytes that end a stream: the Adler-32 of everything it holds.
void AppendZlibTrailer(uint32_t adler, std::vector<uint8_t>& out);

// Adler-32 of data, and of two parts joined from their own checksums.
uint32_t Adler32(std::span<const uint8_t> data);
uint32_t Adler32Combine(uint32_t first, uint32_t second, size_t secondSize);

// data as one zlib stream deflated in a single piece, for blocks held in memory.
std::vector<uint8_t> Compress(std::span<const uint8_t> data);

}  // namespace varnel
