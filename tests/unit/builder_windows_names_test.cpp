// Product files the end user's Windows could not create as packed: refused
// by the builder with the file named, before an installation could stop
// half-way or one file silently replace another.

#include <gtest/gtest.h>

#include <sstream>

#include "ProductTree.h"
#include "support/PackageFixture.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

struct Listing {
  std::string error;
  std::string warnings;
  std::vector<std::string> paths;
};

Listing List(const std::vector<std::string>& files, int codePage = CodePage::kDefault) {
  test::TempFolder folder;
  for (const std::string& file : files) test::WriteFile(folder.path() / std::u8string(file.begin(), file.end()), file);
  Listing listing;
  std::ostringstream warnings;
  try {
    for (const ProductFile& f : ListProduct(folder.path(), CodePage(codePage), warnings)) listing.paths.push_back(f.path);
  } catch (const std::runtime_error& e) {
    listing.error = e.what();
  }
  listing.warnings = warnings.str();
  return listing;
}

// Catches: a name packed that Windows cannot create (the installation would
// stop at that file), a pair Windows takes for one file (one would silently
// replace the other), or a message that does not say which file and why.
TEST(ProductNames, RefusesWhatWindowsCannotCreate) {
  struct Case {
    std::vector<std::string> files;
    std::string error;
  } cases[] = {
      {{"CON"}, "cannot package \"CON\": \"CON\" is the name of a Windows device"},
      {{"docs/con.txt"}, "cannot package \"docs/con.txt\": \"con.txt\" is the name of a Windows device"},
      {{"nul .tar.gz"}, "\"nul .tar.gz\" is the name of a Windows device"},
      {{"Lpt9.log"}, "\"Lpt9.log\" is the name of a Windows device"},
      {{"aux/readme.txt"}, "cannot package \"aux/readme.txt\": \"aux\" is the name of a Windows device"},
      {{"COM²"}, "\"COM²\" is the name of a Windows device"},
      {{"a:b.txt"}, "cannot package \"a:b.txt\": \"a:b.txt\" contains \":\", which Windows does not allow in names"},
      {{"what?.txt"}, "\"what?.txt\" contains \"?\", which Windows does not allow in names"},
      {{"x<y"}, "contains \"<\""},
      {{"x>y"}, "contains \">\""},
      {{"say \"hi\""}, "contains \"\"\""},
      {{"a|b"}, "contains \"|\""},
      {{"all*"}, "contains \"*\""},
      {{"back\\slash"}, "contains \"\\\""},
      {{"bell\x07"}, "\"bell\x07\" contains a control character"},
      {{"notes."}, "cannot package \"notes.\": \"notes.\" ends in a dot or a blank, which Windows drops from names"},
      {{"dir /x.txt"}, "cannot package \"dir /x.txt\": \"dir \" ends in a dot or a blank"},
      {{"Tool.exe", "tool.EXE"}, "cannot package \"tool.EXE\": Windows takes it for \"Tool.exe\", whose name differs only in case"},
      {{"Bin/a.txt", "bin/A.TXT"}, "Windows takes it for \"Bin/a.txt\", whose name differs only in case"},
      {{"Café.txt", "CAFÉ.txt"}, "cannot package \"Café.txt\": Windows takes it for \"CAFÉ.txt\", whose name differs only in case"},
      {{"docs", "Docs/a.txt"}, "cannot package \"docs\": Windows takes it for the folder \"Docs\", whose name differs only in case"},
      {{"Łódź.txt"}, "cannot package \"Łódź.txt\": its name contains Ł (U+0141), which code page 1252 cannot hold"},
      {{std::string(255, 'p')}, "cannot package \"" + std::string(255, 'p') + "\": its path of 255 characters is too long for Windows in any installation folder"},
      {{std::string(200, 'd') + "/" + std::string(42, 'd') + "/f"}, "its path of 245 characters is too long for Windows in any installation folder"},
  };
  for (const Case& c : cases) {
    const Listing listing = List(c.files);
    EXPECT_NE(listing.error.find(c.error), std::string::npos) << c.files.back() << "\n  gave: " << listing.error;
  }
}

// Catches: names Windows takes refused (accents in their page, a dot
// inside, device names only as part of a name, case twins across pages), and
// a path near the limit packed without telling the vendor how little room it
// leaves.
TEST(ProductNames, AcceptsWhatWindowsTakesAndWarnsOfLongPaths) {
  const Listing fine = List({"CONSOLE.txt", "com10", "nul-device", "a.b.c", ".hidden", "Résumé.txt", "resume.txt", "d/x"});
  EXPECT_EQ(fine.error, "");
  EXPECT_EQ(fine.paths, (std::vector<std::string>{".hidden", "CONSOLE.txt", "R\xE9sum\xE9.txt", "a.b.c", "com10", "d\\x",
                                                  "nul-device", "resume.txt"}));
  EXPECT_EQ(fine.warnings, "");

  const Listing cyrillic = List({"ОТЧЁТ.txt", "отчёт.TXT"}, 1251);
  EXPECT_NE(cyrillic.error.find("whose name differs only in case"), std::string::npos) << cyrillic.error;

  const std::string longest = std::string(199, 'f') + "/" + std::string(54, 'f');  // 254: C:\A\ and it reach 259
  const Listing edge = List({longest, std::string(201, 'w')});
  EXPECT_EQ(edge.error, "");
  EXPECT_EQ(edge.warnings, "warning: \"" + longest + "\": its path of 254 characters fits only installation folders of up to 4 characters\n"
                           "warning: \"" + std::string(201, 'w') + "\": its path of 201 characters fits only installation folders of up to 57 characters\n");
}

}  // namespace
}  // namespace varnel
