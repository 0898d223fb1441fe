#pragma once
// What a stub's application manifest asks of Windows when it starts: to run
// as administrator, or as the user who starts it. A product installed for one
// user needs the second, or every installation would ask for an
// administrator's password; one installed for the machine the first, or it
// could not write where it installs.

#include <cstdint>
#include <span>
#include <string>

namespace varnel {

// The level of the manifest's requestedExecutionLevel ("requireAdministrator",
// "asInvoker", ...); empty when the stub holds none.
std::string RequestedExecutionLevel(std::span<const uint8_t> stub);

// Throws std::runtime_error when the stub's level does not fit the product:
// asInvoker for one user; for the machine requireAdministrator, or no level
// at all, which leaves it to Windows as any program without a manifest.
void CheckStubScope(std::span<const uint8_t> stub, bool forUser);

}  // namespace varnel
