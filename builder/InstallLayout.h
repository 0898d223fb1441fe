#pragma once
// Where varnel finds the stub when the vendor names none: where
// `cmake --install` puts it, relative to varnel's own folder (see
// CMakeLists.txt), so an installed varnel works from any folder and any prefix.

#include <filesystem>

namespace varnel {

// The stub for a product installed for the whole machine (runs as
// administrator), or for the running user only (runs as that user). Throws
// std::runtime_error naming where it looked when no stub is there.
std::filesystem::path InstalledStub(bool forUser);

}  // namespace varnel
