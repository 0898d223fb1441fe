// The contract suite's services natively: a sandbox under a fresh host folder.

#include <filesystem>

#include "contract/ServicesBench.h"
#include "system/sandbox/SandboxServices.h"
#include "unit/system_sandbox_root.h"

namespace varnel::contract {
namespace {

namespace fs = std::filesystem;

// Adapts SandboxServices to the contract suite's ServicesBench. Each bench owns its own host
// folder and deletes it when destroyed, so tests leave nothing behind and share no state.
class SandboxBench final : public ServicesBench {
 public:
  // hostRoot_ is declared before services_, so the root folder exists before the sandbox is built
  // on it. The body then creates the test folder and the Setup folder, writes a file at
  // kExecutable and marks it as the running program. ExecutablePath therefore names a file that
  // exists.
  explicit SandboxBench(const std::string& testName)
      : hostRoot_(MakeSandboxRoot()), services_(hostRoot_), folder_("C:\\varnel-tests-" + testName) {
    services_.ForceFolders(folder_);
    services_.ForceFolders("C:\\Program Files\\Setup");
    services_.WriteWholeFile(kExecutable, "MZ stub and package");
    services_.SetExecutable(kExecutable);
  }
  ~SandboxBench() override {
    // The error_code overload keeps a failed cleanup from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(hostRoot_, ignored);
  }

  Services& services() override { return services_; }
  const std::string& Folder() const override { return folder_; }

  void PutValue(RegistryRoot root, std::string_view keyPath, std::string_view valueName, uint32_t type,
                std::string_view data) override {
    services_.SetValue(root, keyPath, valueName, type, data);
  }
  // An absent value becomes nullopt. Otherwise only its type and data are copied into the suite's
  // own StoredValue type.
  std::optional<StoredValue> GetValue(RegistryRoot root, std::string_view keyPath,
                                      std::string_view valueName) override {
    const auto value = services_.Value(root, keyPath, valueName);
    if (!value) return std::nullopt;
    return StoredValue{value->type, value->data};
  }
  bool KeyExists(RegistryRoot root, std::string_view keyPath) override { return services_.KeyExists(root, keyPath); }
  void RemoveKeyTree(RegistryRoot root, std::string_view keyPath) override { services_.RemoveKeyTree(root, keyPath); }

  // Maps the sandbox's shortcut record onto the suite's fields: target, description and working
  // folder. A missing or unreadable shortcut becomes nullopt.
  std::optional<ShortcutFields> ReadShortcut(std::string_view path) override {
    const auto shortcut = services_.ReadShortcut(path);
    if (!shortcut) return std::nullopt;
    return ShortcutFields{shortcut->target, shortcut->description, shortcut->workingFolder};
  }

 private:
  static constexpr std::string_view kExecutable = "C:\\Program Files\\Setup\\setup.exe";
  fs::path hostRoot_;
  SandboxServices services_;
  std::string folder_;
};

}  // namespace

// The contract suite calls this once per test. The test name becomes part of the folder, for
// example C:\varnel-tests-<testName>.
std::unique_ptr<ServicesBench> MakeServicesBench(const std::string& testName) {
  return std::make_unique<SandboxBench>(testName);
}

}  // namespace varnel::contract
