#pragma once
// The descrambling loop in its plainest form, one byte and one key index at a
// time: the yardstick the fast version is compared with.

#include <cstddef>
#include <cstdint>
#include <span>

#include "package/Layout.h"

namespace varnel::test {

inline uint8_t ReferenceApplyKey(std::span<uint8_t> data, size_t keyIndex) {
  uint8_t checksum = 0;
  for (uint8_t& byte : data) {
    byte ^= ScrambleKey[keyIndex];
    checksum ^= byte;
    if (++keyIndex == ScrambleKey.size()) keyIndex = 0;
  }
  return checksum;
}

}  // namespace varnel::test
