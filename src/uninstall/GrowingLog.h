#pragma once
// The install log as a run writes it: on disk from the run's start, each line
// handed to the system before the file it names is made, so that a run whose
// process is killed leaves a log of everything it may have written, which
// the next run into the folder takes up. The run replaces it by the finished
// log at its end.

#include <memory>
#include <string_view>

#include "system/Services.h"
#include "uninstall/InstallLog.h"

namespace varnel {

class GrowingLog {
 public:
  // Creates the file, replacing one there, starting with the lines of an
  // earlier run that are not accounted for yet. Raises FileCreateError or
  // StreamWriteError.
  GrowingLog(Services& services, std::string_view path, const InstallLog& earlier);
  // One line, in the log's text form. Raises StreamWriteError.
  void Add(std::string_view line);

 private:
  std::unique_ptr<File> file_;
};

}  // namespace varnel
