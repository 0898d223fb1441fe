/*
 * Finds the running executable through Linux's /proc/self/exe link, and tests whether standard
 * error is a terminal.
 */
#include <unistd.h>

#include <stdexcept>

#include "HostProcess.h"

namespace varnel {

std::filesystem::path OwnExecutable() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) throw std::runtime_error("cannot find varnel's own file: /proc/self/exe: " + ec.message());
  return self;
}

bool ErrorStreamIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace varnel
