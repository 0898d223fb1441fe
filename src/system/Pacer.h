#pragma once
// Paces a long loop's side work (pumping window messages, repainting) by the
// clock rather than by its steps: a step may take a microsecond or a second,
// and the window must answer either way without the loop paying for a round
// trip to the window system at every step.

#include <chrono>

namespace varnel {

class Pacer {
 public:
  using Clock = std::chrono::steady_clock;
  explicit Pacer(Clock::duration interval) : interval_(interval), next_(Clock::now()) {}

  // True on the first call, then at most once per interval.
  bool Due() {
    const Clock::time_point now = Clock::now();
    if (now < next_) return false;
    next_ = now + interval_;
    return true;
  }

 private:
  Clock::duration interval_;
  Clock::time_point next_;
};

}  // namespace varnel
