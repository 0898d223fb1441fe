#pragma once
// The batch that removes what the running uninstaller cannot remove itself:
// its own file, which Windows keeps while the program runs, and then its
// folder. It is started as the program ends, waits for the file to become
// deletable, and deletes itself last.

#include <string>
#include <string_view>

namespace varnel {

// How many times the batch tries to delete the uninstaller, a second apart,
// before it gives up.
inline constexpr int kRemovalTries = 30;

// The batch's lines in the text form of the install log (CR LF after each),
// still in the ANSI code page. Every "%" of the paths is doubled, so the
// interpreter reads them as they are; between double quotes nothing else of
// a Windows path is special to it.
std::string RemovalBatchText(std::string_view uninstallerPath, std::string_view uninstallerFolder,
                             std::string_view batchPath);

// Whether a path can go into a batch line, or onto the interpreter's command
// line, as one quoted path: a double quote would end the quoting there and
// let the rest run as commands, and a line break would start a new command.
bool BatchCanCarry(std::string_view path);

// The interpreter's arguments to run the batch and end: /d skips the
// commands the registry may name to run at every start of the interpreter,
// which anyone signed in can set for themselves; /s keeps the quotes around
// the path whatever characters it holds.
std::string InterpreterArguments(std::string_view batchPath);

}  // namespace varnel
