#pragma once
// XOR with the repeating ScrambleKey. Scrambling and descrambling are the same
// operation; the checksum is the XOR of all plain bytes.

#include <cstddef>
#include <cstdint>
#include <span>

namespace varnel {

// XORs data with the key, the first byte taking key byte keyIndex (0..48), and
// returns the XOR of the resulting bytes.
uint8_t ApplyScrambleKey(std::span<uint8_t> data, size_t keyIndex);

// The XOR of all bytes.
uint8_t XorFold(std::span<const uint8_t> data);

// The XOR of the key bytes that scramble `length` bytes from key byte 0: what
// scrambling adds to the XOR of the bytes, so the plain bytes' XOR is known
// from the stored ones without descrambling them.
uint8_t KeyFold(int64_t length);

}  // namespace varnel
