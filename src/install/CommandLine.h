#pragma once
// The switches an installer or uninstaller takes, for deployment without
// clicks. Switches start with "/" or "-", in any letter case:
//
//   /S            silent: no window, no box; the licence counts as accepted
//   /D=folder     the installation folder: the rest of the command line, as
//                 it stands, blanks included (so it must come last)
//   /DIR=folder   the same, as one argument: quoted when it holds blanks
//   /LOG=file     a diagnostic log of the run
//   /? or /HELP   the switches and exit codes in a box
//
// A word that is no switch ("uninstall", which the uninstall entry passes)
// is taken and ignored.

#include <optional>
#include <string>
#include <string_view>

namespace varnel {

struct CommandLine {
  bool silent = false;
  bool help = false;
  std::optional<std::string> folder;
  std::string logFile;   // empty: no diagnostic log
  std::string unknown;   // the first switch not understood, as written
};

// The arguments after the program's own name, as the process received them.
CommandLine ParseCommandLine(std::string_view arguments);

// The program's own name skipped, by the rules the C runtime splits by: up to
// the closing quote when it starts with one, else up to the first blank.
std::string_view ArgumentsAfterProgram(std::string_view commandLine);

// What the help box says.
extern const char* const kCommandLineHelp;

}  // namespace varnel
