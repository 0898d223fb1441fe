#pragma once
// What the contract suite needs around the services under test: a fresh
// folder, and registry and shortcut access that does not go through the
// services themselves. Each test binary defines MakeServicesBench once: the
// native one over the sandbox, the Win32 one over the real services in a
// private Wine prefix.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "system/Services.h"

namespace varnel::contract {

// Every key the tests write lies below this one, under both roots.
inline constexpr std::string_view kTestKeyRoot = "SOFTWARE\\VarnelTests";

struct StoredValue {
  uint32_t type = 0;
  std::string data;  // bytes as stored
};

struct ShortcutFields {
  std::string target;
  std::string description;
  std::string workingFolder;
};

class ServicesBench {
 public:
  virtual ~ServicesBench() = default;

  virtual Services& services() = 0;
  // An empty folder of this test, "C:\varnel-tests-<name>", without a
  // trailing "\"; it goes with everything in it when the bench goes.
  virtual const std::string& Folder() const = 0;

  virtual void PutValue(RegistryRoot root, std::string_view keyPath, std::string_view valueName, uint32_t type,
                        std::string_view data) = 0;
  virtual std::optional<StoredValue> GetValue(RegistryRoot root, std::string_view keyPath,
                                              std::string_view valueName) = 0;
  virtual bool KeyExists(RegistryRoot root, std::string_view keyPath) = 0;
  // The key with everything below it, under one root.
  virtual void RemoveKeyTree(RegistryRoot root, std::string_view keyPath) = 0;

  // The shortcut file's target, comment and working folder, read back the
  // platform's way; nothing when there is no readable shortcut.
  virtual std::optional<ShortcutFields> ReadShortcut(std::string_view path) = 0;
};

std::unique_ptr<ServicesBench> MakeServicesBench(const std::string& testName);

}  // namespace varnel::contract
