// The two stubs as Windows reads them before either runs: the manifest in
// their resources, which decides whether Windows asks for an administrator.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace varnel {
namespace {

// The application manifest of the program at `path`, as the loader finds it.
std::string ManifestOf(const std::string& path) {
  const HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module == nullptr) return {};
  std::string text;
  if (const HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24))) {  // RT_MANIFEST
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
    if (bytes != nullptr) text.assign(bytes, SizeofResource(module, found));
  }
  FreeLibrary(module);
  return text;
}

// Catches: the user's stub asking for an administrator after all (a user
// without the password could install nothing, and everyone would see the
// prompt), the machine's stub no longer asking (it could not write where it
// installs), or the two differing in anything else the manifest sets.
TEST(StubManifest, EachStubAsksForItsOwnLevelAndNothingElseDiffers) {
  char self[MAX_PATH] = {};
  ASSERT_NE(GetModuleFileNameA(nullptr, self, MAX_PATH), 0u);
  std::string folder = self;
  folder.resize(folder.rfind('\\'));  // the build tree's tests\win32; the stubs are in its src\stub
  folder += "\\..\\..\\src\\stub\\";
  const std::string machine = ManifestOf(folder + "StubInst.exe");
  const std::string user = ManifestOf(folder + "StubInstUser.exe");
  const std::string administrator = "level=\"requireAdministrator\"", invoker = "level=\"asInvoker\"";
  ASSERT_NE(machine.find(administrator), std::string::npos) << machine;
  ASSERT_NE(user.find(invoker), std::string::npos) << user;
  EXPECT_EQ(user.find(administrator), std::string::npos);
  std::string machineAsUser = machine;
  machineAsUser.replace(machine.find(administrator), administrator.size(), invoker);
  EXPECT_EQ(machineAsUser, user);
}

}  // namespace
}  // namespace varnel
