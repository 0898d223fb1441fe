#include "install/CommandLine.h"

#include "package/AsciiCase.h"

namespace varnel {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

// One argument at the front of text, taken off it: quotes group blanks and
// are dropped, as the C runtime reads them for paths (no backslash escapes:
// a folder may end in "\").
std::string TakeArgument(std::string_view& text) {
  std::string argument;
  bool quoted = false;
  std::size_t at = 0;
  for (; at < text.size() && (quoted || !IsBlank(text[at])); ++at) {
    if (text[at] == '"')
      quoted = !quoted;
    else
      argument += text[at];
  }
  text.remove_prefix(at);
  return argument;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

const char* const kCommandLineHelp =
    "Switches:\r\n"
    "/S\tsilent: no window; running silently accepts the licence\r\n"
    "/D=folder\tthe installation folder (last, without quotes)\r\n"
    "/DIR=folder\tthe installation folder (quoted if it has blanks)\r\n"
    "/LOG=file\ta diagnostic log of the run\r\n"
    "/?, /HELP\tthis list\r\n"
    "\r\n"
    "Exit codes:\r\n"
    "0\tdone\r\n"
    "1602\tended by the user before anything was changed\r\n"
    "1603\tthe run failed\r\n"
    "1618\tanother installer of this product is running\r\n"
    "1620\tthe installer is damaged\r\n"
    "1633\tthe product needs a 64-bit Windows\r\n"
    "1639\tunknown switch";

std::string_view ArgumentsAfterProgram(std::string_view commandLine) {
  std::size_t at = 0;
  if (!commandLine.empty() && commandLine.front() == '"') {
    at = commandLine.find('"', 1);
    at = at == std::string_view::npos ? commandLine.size() : at + 1;
  }
  while (at < commandLine.size() && !IsBlank(commandLine[at])) ++at;
  return commandLine.substr(at);
}

namespace {

// The folder as the installation joins paths to it: "\" as separator, no
// final one. Empty when it is no full path: a relative one would be taken
// from whatever the current folder is, and logged so.
std::string FullFolder(std::string_view folder) {
  std::string path(folder);
  for (char& c : path)
    if (c == '/') c = '\\';
  const bool onDrive = path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == ':' && path[2] == '\\';
  const bool onShare = path.size() > 2 && path[0] == '\\' && path[1] == '\\';
  if (!onDrive && !onShare) return {};
  while (path.size() > 2 && path.back() == '\\') path.pop_back();
  return path;
}

}  // namespace

CommandLine ParseCommandLine(std::string_view arguments) {
  CommandLine line;
  auto takeFolder = [&](std::string_view folder, std::string_view argument) {
    line.folder = FullFolder(folder);
    if (line.folder->empty() && line.unknown.empty()) line.unknown = argument;
  };
  for (arguments = SkipBlanks(arguments); !arguments.empty(); arguments = SkipBlanks(arguments)) {
    // /D= takes the rest as it stands, so it is looked at before splitting.
    if ((arguments.front() == '/' || arguments.front() == '-') && StartsWithIgnoringCase(arguments.substr(1), "D=")) {
      std::string_view rest = arguments;
      while (IsBlank(rest.back())) rest.remove_suffix(1);
      takeFolder(rest.substr(3), rest);
      break;
    }
    const std::string argument = TakeArgument(arguments);
    if (argument.empty() || (argument.front() != '/' && argument.front() != '-')) continue;
    const std::string_view name = std::string_view(argument).substr(1);
    if (EqualsIgnoringCase(name, "S"))
      line.silent = true;
    else if (name == "?" || EqualsIgnoringCase(name, "HELP"))
      line.help = true;
    else if (StartsWithIgnoringCase(name, "DIR="))
      takeFolder(name.substr(4), argument);
    else if (StartsWithIgnoringCase(name, "D="))  // quoted whole by whoever built the line
      takeFolder(name.substr(2), argument);
    else if (StartsWithIgnoringCase(name, "LOG=") && name.size() > 4)
      line.logFile = std::string(name.substr(4));
    else if (line.unknown.empty())
      line.unknown = argument;
  }
  return line;
}

}  // namespace varnel
