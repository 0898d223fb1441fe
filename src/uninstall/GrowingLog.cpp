#include "uninstall/GrowingLog.h"

#include <string>

namespace varnel {

GrowingLog::GrowingLog(Services& services, std::string_view path, const InstallLog& earlier)
    : file_(services.CreateNewFile(path)) {
  const std::string text = earlier.ToText();
  file_->Write(text.data(), text.size());
}

// Straight to the system with each line: a process that is killed loses
// nothing it wrote, where a buffer of its own would lose its last lines.
void GrowingLog::Add(std::string_view line) {
  std::string text(line);
  text += "\r\n";
  file_->Write(text.data(), text.size());
}

}  // namespace varnel
