#pragma once
// How often a run spends time on the window. Drawing a file's name and the
// gauge, and pumping messages, cost more under Wine than writing a small file;
// done for each of thousands of files they took most of the run. A few dozen
// times a second looks as live and answers the user as soon.

#include <cstdint>

#include "system/Services.h"

namespace varnel {

inline constexpr uint64_t kDrawIntervalMs = 33;  // about 30 times a second
inline constexpr uint64_t kPumpIntervalMs = 16;  // a frame of a 60 Hz screen

class RunPace {
 public:
  RunPace(Services& services, uint64_t intervalMs) : services_(services), intervalMs_(intervalMs) {}

  // True the first time, then once the interval has passed since it last was.
  bool Due() {
    const uint64_t now = services_.Milliseconds();
    if (started_ && now - last_ < intervalMs_) return false;
    started_ = true;
    last_ = now;
    return true;
  }

 private:
  Services& services_;
  const uint64_t intervalMs_;
  bool started_ = false;
  uint64_t last_ = 0;
};

}  // namespace varnel
