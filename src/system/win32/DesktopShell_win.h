#pragma once
// Starting a program as the signed-in user from a process that runs as
// administrator: the desktop shell runs with the user's own rights, and a
// program it starts gets those, not the installer's. The request goes
// through the dispatch object of the shell's desktop window, the way the
// shell offers to start something on another program's behalf.

#include <string>

namespace varnel::win32 {

// Asks the desktop shell to start the file with its default action. False
// when no desktop shell answers: none is running, or one without that
// dispatch object. Once the shell has the request, starting the file (and
// reporting a failure to the user) is the shell's. COM must be initialised
// on the calling thread.
bool StartThroughDesktopShell(const std::wstring& file, const std::wstring& parameters,
                              const std::wstring& workingFolder, int showCommand);

}  // namespace varnel::win32
