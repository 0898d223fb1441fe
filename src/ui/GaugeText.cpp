/*
 * Turns progress against a maximum into a whole percentage for a gauge, along with its label text.
 */
#include "ui/GaugeText.h"

#include <algorithm>

namespace varnel {

int GaugePercent(long long progress, long long maximum) {
  if (maximum <= 0) return 0;
  // Integer division truncates, so 2 of 3 gives 66; 150 of 100 clamps to 100, and a negative
  // result gives 0.
  return static_cast<int>(std::clamp(progress * 100 / maximum, 0LL, 100LL));
}

std::string GaugeText(long long progress, long long maximum) {
  return std::to_string(GaugePercent(progress, maximum)) + "%";
}

}  // namespace varnel
