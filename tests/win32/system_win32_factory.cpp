// The contract suite's services under Wine: the real Win32 services, a folder
// C:\varnel-tests-<name> in the private prefix, and registry and shortcut
// access of the tests' own. Everything a test made is removed when it ends.

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "contract/ServicesBench.h"
#include "system/win32/Handles_win.h"
#include "system/win32/Services_win.h"

namespace varnel::contract {
namespace {

namespace fs = std::filesystem;
using win32::ComPtr;
using win32::RegKey;

// The shortcut service needs COM on the test's thread, as the program has it.
class ComApartment final : public ::testing::Environment {
 public:
  // CoInitialize runs once before any test, on the thread gtest runs tests on. A failure stops the
  // suite here instead of leaving each shortcut read to fail later.
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
  void TearDown() override { CoUninitialize(); }
};
::testing::Environment* const comApartment = ::testing::AddGlobalTestEnvironment(new ComApartment);

HKEY RootKey(RegistryRoot root) {
  return root == RegistryRoot::Machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// Each bench pairs a real Win32Services with a fresh folder named after its test. The registry and
// shortcut helpers call the Win32 API directly, so tests check the services against the system
// rather than against the services themselves.
class Win32Bench final : public ServicesBench {
 public:
  explicit Win32Bench(const std::string& testName) : folder_("C:\\varnel-tests-" + testName) {
    // Clearing first keeps leftovers from an earlier run of the same test out of this one. The
    // throwing overloads make a folder that cannot be cleared or made fail the bench's
    // construction.
    fs::remove_all(folder_);
    fs::create_directory(folder_);
  }
  ~Win32Bench() override {
    // The error_code overload keeps the destructor from throwing, for example while a file is
    // still held open.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    // The tests' own parent key goes once the last test's key has gone.
    for (const RegistryRoot root : {RegistryRoot::Machine, RegistryRoot::User}) {
      // RegDeleteKeyA removes only a key without subkeys, so this call fails harmlessly while
      // another test's key still sits beneath the parent.
      RegDeleteKeyA(RootKey(root), std::string(kTestKeyRoot).c_str());
    }
  }

  Services& services() override { return services_; }
  const std::string& Folder() const override { return folder_; }

  void PutValue(RegistryRoot root, std::string_view keyPath, std::string_view valueName, uint32_t type,
                std::string_view data) override {
    RegKey key;
    // RegCreateKeyExA opens an existing key or creates it and any missing parents, so PutValue can
    // overwrite a value a test set earlier.
    if (RegCreateKeyExA(RootKey(root), std::string(keyPath).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        key.Out(), nullptr) != ERROR_SUCCESS ||
        RegSetValueExA(key.Get(), std::string(valueName).c_str(), 0, type,
                       reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size())) != ERROR_SUCCESS) {
      throw std::runtime_error("cannot set test value " + std::string(valueName));
    }
  }

  std::optional<StoredValue> GetValue(RegistryRoot root, std::string_view keyPath,
                                      std::string_view valueName) override {
    RegKey key;
    if (RegOpenKeyExA(RootKey(root), std::string(keyPath).c_str(), 0, KEY_READ, key.Out()) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    const std::string name(valueName);
    DWORD type = 0;
    DWORD size = 0;
    // This first query passes a null buffer, so it only reports the value's type and byte size.
    if (RegQueryValueExA(key.Get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    std::string data(size, '\0');
    // This call rewrites size to the bytes actually copied, and the resize trims to that. PutValue
    // of "abc" stores 3 bytes and reads back as exactly "abc".
    RegQueryValueExA(key.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    data.resize(size);
    return StoredValue{type, data};
  }

  bool KeyExists(RegistryRoot root, std::string_view keyPath) override {
    RegKey key;
    return RegOpenKeyExA(RootKey(root), std::string(keyPath).c_str(), 0, KEY_READ, key.Out()) == ERROR_SUCCESS;
  }

  void RemoveKeyTree(RegistryRoot root, std::string_view keyPath) override {
    // Both results are ignored, so removing an absent key is not an error.
    RegDeleteTreeA(RootKey(root), std::string(keyPath).c_str());
    RegDeleteKeyA(RootKey(root), std::string(keyPath).c_str());
  }

  std::optional<ShortcutFields> ReadShortcut(std::string_view path) override {
    ComPtr<IShellLinkA> link;
    ComPtr<IPersistFile> file;
    // Each char becomes one wchar_t, which gives the right path only for ASCII characters.
    const std::wstring widePath(path.begin(), path.end());
    // Any failing step, including a shortcut file that is not there, yields nullopt.
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.Out())) ||
        FAILED(link->QueryInterface(IID_IPersistFile, file.Out())) ||
        FAILED(file->Load(widePath.c_str(), STGM_READ))) {
      return std::nullopt;
    }
    char target[MAX_PATH] = {};
    char description[INFOTIPSIZE] = {};
    char workingFolder[MAX_PATH] = {};
    if (FAILED(link->GetPath(target, MAX_PATH, nullptr, 0)) ||
        FAILED(link->GetDescription(description, INFOTIPSIZE)) ||
        FAILED(link->GetWorkingDirectory(workingFolder, MAX_PATH))) {
      return std::nullopt;
    }
    return ShortcutFields{target, description, workingFolder};
  }

 private:
  Win32Services services_;
  std::string folder_;
};

}  // namespace

// The contract suite calls this factory for each test. Cleanup happens in the bench's destructor
// when the returned pointer is released.
std::unique_ptr<ServicesBench> MakeServicesBench(const std::string& testName) {
  return std::make_unique<Win32Bench>(testName);
}

}  // namespace varnel::contract
