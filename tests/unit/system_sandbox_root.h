#pragma once
// A fresh host folder for one sandbox; the caller removes it.

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace varnel {

inline std::filesystem::path MakeSandboxRoot() {
  std::string pattern = (std::filesystem::temp_directory_path() / "varnel-sandbox-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
  return pattern;
}

}  // namespace varnel
