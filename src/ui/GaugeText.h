#pragma once
// What a gauge shows: the share done as a whole percentage, clamped to
// 0..100, and the text written in its middle.

#include <string>

namespace varnel {

int GaugePercent(long long progress, long long maximum);
std::string GaugeText(long long progress, long long maximum);

}  // namespace varnel
