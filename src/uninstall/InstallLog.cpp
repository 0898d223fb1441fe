/*
 * Converts the lines to and from their text form; LoadText splits on CR, LF or CR LF, each line a
 * separate entry.
 */
#include "uninstall/InstallLog.h"

namespace varnel {

std::string InstallLog::ToText() const {
  std::string text;
  for (const std::string& line : lines_) {
    text += line;
    text += "\r\n";
  }
  return text;
}

void InstallLog::LoadText(std::string_view text) {
  lines_.clear();
  text = text.substr(0, text.find('\0'));
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) {
      lines_.emplace_back(text.substr(at));
      break;
    }
    lines_.emplace_back(text.substr(at, end - at));
    at = end + 1;
    // A CR directly followed by LF is one break: "a\r\r\nb" gives "a", "", "b".
    if (text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
  }
}

}  // namespace varnel
