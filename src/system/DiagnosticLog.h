#pragma once
// The diagnostic log an administrator asks for with /LOG=: what the program
// was told, what it did, which path it was at and every message a user would
// have seen, one plain line each with the local time, in UTF-8. It is a
// witness, never a reason to stop: a log that cannot be written is left out,
// line by line, and the run goes on.

#include <memory>
#include <string_view>

#include "system/Services.h"

namespace varnel {

class DiagnosticLog {
 public:
  // No log at all for the empty path.
  DiagnosticLog(Services& services, std::string_view path);
  // One line; the text is ANSI, as everything the program holds.
  void Write(std::string_view text) noexcept;

 private:
  Services& services_;
  std::unique_ptr<File> file_;
};

}  // namespace varnel
