// The command line deployment tools pass: which switches are taken, how a
// folder with blanks arrives whole, and what counts as not understood.

#include <gtest/gtest.h>

#include "install/CommandLine.h"

namespace varnel {
namespace {

struct CommandLineCase {
  const char* arguments;
  bool silent;
  bool help;
  const char* folder;  // nullptr: none given
  const char* logFile;
  const char* unknown;
};

const CommandLineCase kCases[] = {
    {"", false, false, nullptr, "", ""},
    {"uninstall", false, false, nullptr, "", ""},  // the uninstall entry's word
    {"/S", true, false, nullptr, "", ""},
    {"-s", true, false, nullptr, "", ""},
    {"/S /D=C:\\Silent Tool", true, false, "C:\\Silent Tool", "", ""},
    {"/S /D=C:\\Program Files\\Silent Tool  ", true, false, "C:\\Program Files\\Silent Tool", "", ""},
    // /D= is the rest of the line: what follows is part of the folder.
    {"/D=C:\\A /S", false, false, "C:\\A \\S", "", ""},
    {"/s /dir=\"C:\\Program Files\\X\"", true, false, "C:\\Program Files\\X", "", ""},
    {"\"/D=C:\\Program Files\\X\" /S", true, false, "C:\\Program Files\\X", "", ""},
    {"/DIR=C:\\X\\", false, false, "C:\\X", "", ""},
    {"/DIR=D:/Apps/X", false, false, "D:\\Apps\\X", "", ""},
    {"/DIR=\\\\server\\share\\X", false, false, "\\\\server\\share\\X", "", ""},
    {"/DIR=Tool", false, false, "", "", "/DIR=Tool"},  // relative: not understood
    {"/D=", false, false, "", "", "/D="},
    {"/LOG=\"C:\\logs\\my setup.log\" /S", true, false, nullptr, "C:\\logs\\my setup.log", ""},
    {"/log=setup.log", false, false, nullptr, "setup.log", ""},
    {"/?", false, true, nullptr, "", ""},
    {"-HELP", false, true, nullptr, "", ""},
    {"/S /Q /X", true, false, nullptr, "", "/Q"},
    {"/LOG=", false, false, nullptr, "", "/LOG="},
    {"/SILENT", false, false, nullptr, "", "/SILENT"},
};

class CommandLineTest : public testing::TestWithParam<CommandLineCase> {};

// Catches: a switch taken only in one letter case or with one leading sign,
// a folder cut at its first blank or kept with its quotes or final "\", a
// relative folder taken, a switch after /D= read as a switch, and an
// unknown switch let through.
TEST_P(CommandLineTest, Parses) {
  const CommandLine line = ParseCommandLine(GetParam().arguments);
  EXPECT_EQ(line.silent, GetParam().silent);
  EXPECT_EQ(line.help, GetParam().help);
  EXPECT_EQ(line.folder.has_value(), GetParam().folder != nullptr);
  if (GetParam().folder && line.folder) {
    EXPECT_EQ(*line.folder, GetParam().folder);
  }
  EXPECT_EQ(line.logFile, GetParam().logFile);
  EXPECT_EQ(line.unknown, GetParam().unknown);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineTest, testing::ValuesIn(kCases));

// Catches: the program's own name, quoted with blanks or not, taken for an
// argument.
TEST(CommandLineTest, ProgramNameIsSkipped) {
  EXPECT_EQ(ArgumentsAfterProgram("\"C:\\Program Files\\Tool\\uninstall.exe\" uninstall"), " uninstall");
  EXPECT_EQ(ArgumentsAfterProgram("setup.exe /S"), " /S");
  EXPECT_EQ(ArgumentsAfterProgram("setup.exe"), "");
  EXPECT_EQ(ArgumentsAfterProgram("\"C:\\a b\\setup.exe\""), "");
}

}  // namespace
}  // namespace varnel
