// The package's texts in a Windows code page: the vendor's UTF-8 converted
// byte for byte as Windows reads it back, what a page cannot hold refused
// with where it is, and the installer's texts shown as UTF-8 again.

#include <gtest/gtest.h>

#include <sstream>

#include "CodePage.h"
#include "Commands.h"
#include "Manifest.h"
#include "package/BlockSequence.h"
#include "package/Layout.h"
#include "package/Package.h"
#include "support/PackageFixture.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// Catches: a table shifted or mistyped (a letter on the wrong byte), a page
// that cannot read back what it writes, and the default page not being 1252.
TEST(CodePage, WritesTheBytesWindowsReads) {
  struct Case {
    int page;
    const char* utf8;
    const char* bytes;
  } cases[] = {
      {1252, "Café Tool € ÿ", "Caf\xE9 Tool \x80 \xFF"},
      {1252, "Œuvre – “quoted”", "\x8Cuvre \x96 \x93quoted\x94"},
      {1250, "Łódź Żółć", "\xA3\xF3\x64\x9F \xAF\xF3\xB3\xE6"},
      {1251, "Привет, Ёж", "\xCF\xF0\xE8\xE2\xE5\xF2, \xA8\xE6"},
      {1253, "Ελληνικά", "\xC5\xEB\xEB\xE7\xED\xE9\xEA\xDC"},
      {1254, "İstanbul ğ", "\xDDstanbul \xF0"},
      {1257, "Rīga ų", "R\xEEga \xF8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    const CodePage page(c.page);
    EXPECT_EQ(page.FromUtf8(c.utf8), c.bytes);
    EXPECT_EQ(page.ToUtf8(c.bytes), c.utf8);
  }
  EXPECT_EQ(CodePage().Number(), 1252);

  // Every byte a page defines comes back as itself; undefined ones as U+FFFD.
  for (const int number : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}) {
    const CodePage page(number);
    for (int byte = 0; byte < 256; ++byte) {
      const std::string one(1, static_cast<char>(byte));
      const std::string utf8 = page.ToUtf8(one);
      if (utf8 == "\xEF\xBF\xBD") continue;
      EXPECT_EQ(page.FromUtf8(utf8), one) << number << " byte " << byte;
    }
  }
  EXPECT_EQ(CodePage(1252).ToUtf8("\x81"), "\xEF\xBF\xBD");
}

// Catches: characters a page lacks written as some other byte (or "?"),
// text that is not UTF-8 taken as some code page, and errors that do not say
// which character or where.
TEST(CodePage, RefusesWhatItCannotHold) {
  struct Case {
    std::string utf8;
    std::string message;
    std::size_t offset;
  } cases[] = {
      {"ab Łx", "contains Ł (U+0141), which code page 1252 cannot hold", 3},
      {"\xEF\xBF\xBD", "contains \xEF\xBF\xBD (U+FFFD), which code page 1252 cannot hold", 0},
      {"a😀", "contains 😀 (U+1F600), which code page 1252 cannot hold", 1},
      {"Caf\xE9", "is not UTF-8 text (byte 0xE9)", 3},
      {"\xC0\xAF", "is not UTF-8 text (byte 0xC0)", 0},          // overlong "/"
      {"x\xED\xA0\x80", "is not UTF-8 text (byte 0xED)", 1},     // a surrogate
      {"x\xE2\x82", "is not UTF-8 text (byte 0xE2)", 1},         // cut short
      {"\x80", "is not UTF-8 text (byte 0x80)", 0},              // a lone continuation
      {"\xF4\x90\x80\x80", "is not UTF-8 text (byte 0xF4)", 0},  // beyond U+10FFFF
  };
  const CodePage page;
  for (const Case& c : cases) {
    try {
      page.FromUtf8(c.utf8);
      ADD_FAILURE() << "accepted: " << c.utf8;
    } catch (const CodePageError& e) {
      EXPECT_EQ(e.what(), c.message);
      EXPECT_EQ(e.offset, c.offset) << c.message;
    }
  }
  try {
    CodePage unknown(932);
    ADD_FAILURE() << "a double-byte page accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()), "code page 932 is not one varnel can write (874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258)");
  }
}

std::string ParseError(const std::string& text, const fs::path& base) {
  try {
    ParseManifest(text, "m.txt", base);
  } catch (const varnel::ManifestError& e) {
    return e.what();
  }
  return "accepted";
}

// Catches: manifest texts packed as UTF-8 bytes (the wizard would show
// "CafÃ©"), the builder's own key leaking into the package or being ignored,
// a byte-order mark read as part of the first key, and names that cannot be
// files on the user's machine accepted (or harmless ones refused).
TEST(CodePageManifest, ConvertsTextsAndNamesTheLineOfWhatItCannot) {
  test::TempFolder folder;
  test::WriteSampleProduct(folder.path());
  const std::string rest = "ExeName=bin\\tool.exe\nAbout=about.rtf\nLicence=licence.txt\nProduct=product\n";

  const Manifest western = ParseManifest("\xEF\xBB\xBF" "AppName=Café Tool Inc.\nTargetFolder=\\Café\n" + rest +
                                             "ShortcutName1=Léame\nShortcutPath1=readme.txt\n",
                                         "m.txt", folder.path());
  EXPECT_EQ(western.appName, "Caf\xE9 Tool Inc.");  // a final dot is dropped alike wherever the name is used
  EXPECT_EQ(western.targetFolder, "\\Caf\xE9");
  EXPECT_EQ(western.shortcuts.at(0).name, "L\xE9" "ame");
  EXPECT_EQ(western.codePage.Number(), 1252);

  const Manifest cyrillic = ParseManifest("AppName=Программа\nTargetFolder=\\П\nCodePage=1251\n" + rest, "m.txt", folder.path());
  EXPECT_EQ(cyrillic.appName, "\xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0");
  EXPECT_EQ(cyrillic.codePage.Number(), 1251);

  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"TargetFolder=\\T\nAppName=Łódź\n" + rest, "m.txt:2: the value of AppName contains Ł (U+0141), which code page 1252 cannot hold"},
      {"AppName=Tool\nTargetFolder=\\T\nCodePage=1250\nExeShortCut=Tool €uro ы\n" + rest,
       "m.txt:4: the value of ExeShortCut contains ы (U+044B), which code page 1250 cannot hold"},
      {"AppName=Caf\xE9\n", "m.txt:1: the value of AppName is not UTF-8 text (byte 0xE9)"},
      {"AppName=Tool\nCodePage=65001\n", "m.txt:2: code page 65001 is not one varnel can write ("},
      {"AppName=Tool\nCodePage=cp1252\n", "m.txt:2: CodePage must be a number such as 1252"},
      {"AppName=Tool: Pro\n", "m.txt:1: the value of AppName names files on the user's machine and contains \":\""},
      {"AppName=Tool\nTargetFolder=\\T\nExeShortCut=Run?\n" + rest, "m.txt:3: the value of ExeShortCut names files on the user's machine and contains \"?\""},
      {"AppName=Tool\nTargetFolder=\\T\nShortcutName1=NUL\nShortcutPath1=readme.txt\n" + rest,
       "m.txt:3: the value of ShortcutName1 names files on the user's machine and is the name of a Windows device"},
  };
  for (const Case& c : cases) {
    const std::string error = ParseError(c.text, folder.path());
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.text;
  }
}

struct Output {
  int code;
  std::string out, err;
};

// Catches: accented product names and plain texts packed in UTF-8, RTF
// (which names its own code page) converted, a plain text the page cannot
// hold packed anyway, and list or extract showing the page's bytes as if
// they were UTF-8.
TEST(CodePagePack, PacksTextsAndPathsInThePageAndShowsThemAsUtf8) {
  test::TempFolder folder;
  test::WriteSampleProduct(folder.path());
  const std::string about = "{\\rtf1\\ansi\\ansicpg1252 Caf\\'e9}";
  test::WriteFile(folder.path() / "about.rtf", about);
  test::WriteFile(folder.path() / "licence.txt", std::string("\xEF\xBB\xBF" "Licence – café\r\n"));
  test::WriteFile(folder.path() / "product" / "Données" / "Résumé.txt", std::string("r"));
  test::WriteFile(folder.path() / "manifest.txt", std::string(
      "AppName=Café Tool\nTargetFolder=\\Café Tool\nExeName=bin\\tool.exe\nAbout=about.rtf\n"
      "Licence=licence.txt\nProduct=product\nShortcutName1=Résumé\nShortcutPath1=Données\\Résumé.txt\n"));
  const fs::path stub = folder.path() / "stub.exe", setup = folder.path() / "setup.exe";
  test::WriteFile(stub, test::FakeStub());
  std::ostringstream packOut, packErr;
  ASSERT_EQ(PackCommand((folder.path() / "manifest.txt").string(), stub.string(), setup.string(), packOut, packErr), 0) << packErr.str();

  PayloadImage image(test::ReadFile(setup));
  const PackageHeader header = OpenPackage(image, "setup.exe");
  EXPECT_EQ(header.controls.Value("AppName"), "Caf\xE9 Tool");
  EXPECT_EQ(header.controls.Value("ShortcutPath1"), "Donn\xE9" "es\\R\xE9sum\xE9.txt");
  std::map<std::string, MemorySink> blocks;
  WalkBlocks(image, header.controls, true, [&](const Block& b) -> ByteSink& { return blocks[b.name]; });
  EXPECT_EQ(blocks.count("Donn\xE9" "es\\R\xE9sum\xE9.txt"), 1u);
  EXPECT_EQ(std::string(blocks["infoAbout"].bytes.begin(), blocks["infoAbout"].bytes.end()), about);
  EXPECT_EQ(std::string(blocks["infoInstall"].bytes.begin(), blocks["infoInstall"].bytes.end()), "Licence \x96 caf\xE9\r\n");

  std::ostringstream out, err;
  ASSERT_EQ(ListCommand(setup.string(), out, err), 0) << err.str();
  EXPECT_NE(out.str().find("  AppName=Café Tool\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("  file Données\\Résumé.txt offset="), std::string::npos) << out.str();
  ASSERT_EQ(ExtractCommand(setup.string(), (folder.path() / "out").string(), out, err), 0) << err.str();
  EXPECT_TRUE(fs::exists(folder.path() / "out" / "Données" / "Résumé.txt"));

  test::WriteFile(folder.path() / "licence.txt", std::string("Line one\nŁine two\n"));
  std::ostringstream refused;
  EXPECT_EQ(PackCommand((folder.path() / "manifest.txt").string(), stub.string(), setup.string(), packOut, refused), 1);
  EXPECT_NE(refused.str().find("licence.txt:2: contains Ł (U+0141), which code page 1252 cannot hold"), std::string::npos)
      << refused.str();
}

// Catches: list reading every installer as Windows-1252, so a package made
// in another page shows the wrong letters whatever the vendor says.
TEST(CodePagePack, ListReadsTextsInThePageItIsTold) {
  test::TempFolder folder;
  const fs::path setup = folder.path() / "setup.exe";
  const std::string plain = "\r\nAppName=\xCF\xF0\xEE\r\ninfoAbout=1\r\ninfoInstall=1\r\nFilecount=0\r\n" + EndMarker() + "\r\nAL";
  test::WriteFile(setup, test::Assemble(test::FakeStub(), plain));
  for (const auto& [page, shown] : {std::pair{1251, "AppName=Про\n"}, {1252, "AppName=Ïðî\n"}}) {
    std::ostringstream out, err;
    ASSERT_EQ(ListCommand(setup.string(), out, err, CodePage(page)), 0) << err.str();
    EXPECT_NE(out.str().find(shown), std::string::npos) << out.str();
  }
}

}  // namespace
}  // namespace varnel
