// The install log's text form: how lines are saved and read back.

#include <gtest/gtest.h>

#include "support/PackageFixture.h"
#include "system/sandbox/SandboxServices.h"
#include "uninstall/InstallLogFile.h"

namespace varnel {
namespace {

std::vector<std::string> LinesOf(std::string_view text) {
  InstallLog log;
  log.Append("left over from before");
  log.LoadText(text);
  return log.Lines();
}

// Catches: a line break kind not recognised, CR LF taken for two breaks, an
// LF CR pair taken for one, a missing last line, or text read past a zero.
TEST(InstallLogTest, ReadingRules) {
  using Lines = std::vector<std::string>;
  const struct {
    const char* name;
    std::string text;
    Lines lines;
  } cases[] = {
      {"CR LF", "A\r\nB\r\n", {"A", "B"}},
      {"LF", "A\nB", {"A", "B"}},
      {"CR", "A\rB", {"A", "B"}},
      {"CR LF without a last break", "A\r\nB", {"A", "B"}},
      {"two CR LF make an empty line", "A\r\n\r\nB", {"A", "", "B"}},
      {"LF CR is two breaks", "A\n\rB", {"A", "", "B"}},
      {"zero byte ends the text", std::string("A\r\nB\0C\r\nD", 9), {"A", "B"}},
      {"spaces stay", " A \r\n", {" A "}},
      {"empty file", "", {}},
      {"one bare break", "\r\n", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(LinesOf(c.text), c.lines) << c.name;
}

// Catches: a last line without CR LF, a header, or an empty log that is not
// an empty file.
TEST(InstallLogTest, SavingEndsEveryLineWithCrLf) {
  InstallLog log;
  EXPECT_EQ(log.ToText(), "");
  log.Append("C:\\P\\a.exe");
  log.Append("C:\\P\\a.exe");
  log.Append("C:\\P\\uninstall.exe");
  EXPECT_EQ(log.ToText(), "C:\\P\\a.exe\r\nC:\\P\\a.exe\r\nC:\\P\\uninstall.exe\r\n");
}

// Catches: a save that merges with an older log instead of replacing it, or
// a load that does not read back what was saved.
TEST(InstallLogTest, FileRoundTripReplacesTheOldLog) {
  test::TempFolder temp;
  SandboxServices services(temp.path());
  services.WriteWholeFile("C:\\App.ilg", "C:\\old\\one\r\nC:\\old\\two\r\nC:\\old\\three\r\n");
  InstallLog log;
  log.Append("C:\\new\\one");
  log.Append("C:\\new\\uninstall.exe");
  SaveInstallLog(services, "C:\\App.ilg", log);

  EXPECT_EQ(services.ReadWholeFile("C:\\App.ilg"), "C:\\new\\one\r\nC:\\new\\uninstall.exe\r\n");
  InstallLog loaded;
  LoadInstallLog(services, "C:\\App.ilg", loaded);
  EXPECT_EQ(loaded.Lines(), log.Lines());
}

}  // namespace
}  // namespace varnel
