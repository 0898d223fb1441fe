#pragma once
// What varnel learns about its own process from the machine it runs on: where
// its executable lies (to find the stub installed beside it) and whether its
// messages go to a person's terminal (to show progress only there).

#include <filesystem>

namespace varnel {

// The running executable's own file, whatever folder it was started from.
// Throws std::runtime_error when the system does not tell.
std::filesystem::path OwnExecutable();

bool ErrorStreamIsTerminal();

}  // namespace varnel
