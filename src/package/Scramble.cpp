#include "package/Scramble.h"

#include <array>
#include <cstring>

#include "package/Layout.h"

namespace varnel {
namespace {

// 16-byte vectors; with SSE2 (always on for the stub) these become single
// instructions. A run of 49 vectors covers the key exactly 16 times, so the key
// lines up with the data again after every run and needs no index arithmetic.
using Vec = uint8_t __attribute__((vector_size(16)));
constexpr size_t kVec = sizeof(Vec);
constexpr size_t kKeyLength = ScrambleKey.size();
constexpr size_t kRun = kKeyLength * kVec;

// The key repeated so that a run may start at any key index.
constexpr std::array<uint8_t, kRun + kKeyLength> kExpandedKey = [] {
  std::array<uint8_t, kRun + kKeyLength> expanded{};
  for (size_t i = 0; i < expanded.size(); ++i) expanded[i] = ScrambleKey[i % kKeyLength];
  return expanded;
}();

Vec Load(const uint8_t* p) {
  Vec v;
  std::memcpy(&v, p, kVec);
  return v;
}

uint8_t Fold(Vec v) {
  uint8_t c = 0;
  for (size_t i = 0; i < kVec; ++i) c ^= v[i];
  return c;
}

}  // namespace

uint8_t ApplyScrambleKey(std::span<uint8_t> data, size_t keyIndex) {
  uint8_t* p = data.data();
  size_t n = data.size();
  const uint8_t* key = kExpandedKey.data() + keyIndex;
  Vec sum = {};
  for (; n >= kRun; n -= kRun, p += kRun) {
    for (size_t j = 0; j < kRun; j += kVec) {
      Vec v = Load(p + j) ^ Load(key + j);
      std::memcpy(p + j, &v, kVec);
      sum ^= v;
    }
  }
  uint8_t checksum = Fold(sum);
  for (size_t i = 0; i < n; ++i) {
    p[i] ^= key[i];
    checksum ^= p[i];
  }
  return checksum;
}

uint8_t XorFold(std::span<const uint8_t> data) {
  Vec sum = {};
  size_t i = 0;
  for (; i + kVec <= data.size(); i += kVec) sum ^= Load(data.data() + i);
  uint8_t checksum = Fold(sum);
  for (; i < data.size(); ++i) checksum ^= data[i];
  return checksum;
}

uint8_t KeyFold(int64_t length) {
  if (length <= 0) return 0;
  // Each whole round of the key adds the XOR of all its bytes once.
  const uint8_t whole = XorFold(ScrambleKey);
  const int64_t rounds = length / static_cast<int64_t>(kKeyLength);
  const size_t rest = static_cast<size_t>(length % static_cast<int64_t>(kKeyLength));
  return static_cast<uint8_t>((rounds % 2 ? whole : 0) ^ XorFold(std::span(ScrambleKey).first(rest)));
}

}  // namespace varnel
