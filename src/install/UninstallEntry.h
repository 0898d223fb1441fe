#pragma once
// Where the system's list of programs finds a product: written by the
// installation run, deleted by the uninstall run.

#include <string>
#include <string_view>

namespace varnel {

inline std::string UninstallKey(std::string_view appName) {
  return "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + std::string(appName);
}

}  // namespace varnel
