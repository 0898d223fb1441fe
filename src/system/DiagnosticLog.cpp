#include "system/DiagnosticLog.h"

#include <string>

namespace varnel {

namespace {

// The number in `width` digits, zeros in front. By hand: the stub carries no
// printf engine.
void AppendDigits(std::string& text, int number, int width) {
  std::string digits(static_cast<std::size_t>(width), '0');
  for (int at = width - 1; at >= 0 && number > 0; --at, number /= 10) digits[at] = static_cast<char>('0' + number % 10);
  text += digits;
}

// "2026-12-13 09:30:15.250 "
std::string Stamp(const Services::LocalTime& now) {
  std::string stamp;
  const struct {
    int value, width;
    char after;
  } parts[] = {{now.year, 4, '-'},  {now.month, 2, '-'},  {now.day, 2, ' '},          {now.hour, 2, ':'},
               {now.minute, 2, ':'}, {now.second, 2, '.'}, {now.millisecond, 3, ' '}};
  for (const auto& part : parts) {
    AppendDigits(stamp, part.value, part.width);
    stamp += part.after;
  }
  return stamp;
}

}  // namespace

DiagnosticLog::DiagnosticLog(Services& services, std::string_view path) : services_(services) {
  if (path.empty()) return;
  try {
    file_ = services_.CreateNewFile(path);
  } catch (...) {
    // No log, then; the run does not depend on it.
  }
}

void DiagnosticLog::Write(std::string_view text) noexcept {
  if (!file_) return;
  try {
    const std::string line = Stamp(services_.Now()) + services_.Utf8Text(text) + "\r\n";
    file_->Write(line.data(), line.size());
  } catch (...) {
    // A full disk or a lost share costs the log its line, not the run.
  }
}

}  // namespace varnel
