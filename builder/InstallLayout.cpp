/*
 * Finds the stub beside varnel: StubInstUser.exe when forUser is set, otherwise StubInst.exe,
 * under VARNEL_STUBS_FROM_PROGRAM relative to the executable's folder. Throws when no regular file
 * is there.
 */
#include "InstallLayout.h"

#include <stdexcept>

#include "HostProcess.h"

namespace varnel {

std::filesystem::path InstalledStub(bool forUser) {
  const char* name = forUser ? "StubInstUser.exe" : "StubInst.exe";
  const std::filesystem::path stub =
      (OwnExecutable().parent_path() / VARNEL_STUBS_FROM_PROGRAM / name).lexically_normal();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(stub, ec))
    throw std::runtime_error("no stub installed with varnel at " + stub.string() + "; name one with --stub");
  return stub;
}

}  // namespace varnel
