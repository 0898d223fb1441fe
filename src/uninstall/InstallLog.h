#pragma once
// The record of what one installation created: absolute paths in the order
// they were written. Saved beside the uninstaller, it is what the uninstaller
// removes, and finding it is what puts a start-up into uninstall mode.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

class InstallLog {
 public:
  void Append(std::string line) { lines_.push_back(std::move(line)); }
  size_t Count() const { return lines_.size(); }
  const std::string& Line(size_t index) const { return lines_.at(index); }
  const std::vector<std::string>& Lines() const { return lines_; }

  // The file's text form: every line, the last included, followed by CR LF;
  // no header, so an empty log is an empty file.
  std::string ToText() const;

  // Replaces the lines by those of text. A line ends at CR, LF or CR LF; a
  // zero byte ends the text; a last line without a break still counts.
  void LoadText(std::string_view text);

 private:
  std::vector<std::string> lines_;
};

}  // namespace varnel
