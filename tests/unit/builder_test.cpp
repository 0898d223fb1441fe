// The varnel commands as a vendor meets them: manifest mistakes named by line,
// damaged installers caught by verify, and extract never writing outside its folder.

#include <gtest/gtest.h>
#include <zlib.h>

#include <sstream>

#include "Commands.h"
#include "Manifest.h"
#include "PackageWriter.h"
#include "package/Jpeg.h"
#include "package/Layout.h"
#include "support/PackageFixture.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// Catches: manifests the stub could not read correctly getting packed anyway,
// or errors that do not say where.
TEST(Manifest, ReportsMistakesWithTheirLine) {
  test::TempFolder folder;
  test::WriteSampleProduct(folder.path());
  const std::string base =
      "AppName=Tool\nTargetFolder=C:\\Program Files\\Tool\nExeName=bin\\tool.exe\n"
      "About=about.rtf\nLicence=licence.txt\nProduct=product\n";
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {base + "Splash=missing.jpg\n", "m.txt:7: file not found: "},
      {"AppName=Tool\r\nAppName=Other\n", "m.txt:2: duplicate key AppName (first on line 1)"},
      {"appname=Tool\nAPPNAME=Other\n", "m.txt:2: duplicate key APPNAME (first on line 1)"},
      {"AppName=To\rol\n", "m.txt:1: the value of AppName contains a CR"},
      {"AppName=To\tol\n", "m.txt:1: the value of AppName contains a control character"},
      {"AppName=x" + EndMarker() + "\n", "m.txt:1: the value of AppName contains the package's end marker"},
      {"\n# note\nAppName\n", "m.txt:3: expected Key=Value"},
      {"AppName=Tool\nTargetFolder=C:\\T\nExeName=..\\evil.exe\n", "m.txt:3: ExeName must not contain \"..\""},
      {"AppName=Tool\nTargetFolder=C:\\T\nExeName=a>b.exe\n", "m.txt:3: ExeName must not contain \">\""},
      {"AppName=Tool\nTargetFolder=C:\\T\nExeName=C:\\x.exe\n", "m.txt:3: ExeName must be relative to the installation folder"},
      {base + "ShortcutName1=Docs\n", "m.txt:7: shortcut 1 needs both ShortcutName1 and ShortcutPath1"},
      {base + "Colour=blue\n", "m.txt:7: unknown key Colour"},
      {"TargetFolder=C:\\T\n", "m.txt: missing AppName="},
      {base + "Version=2.x\n", "m.txt:7: Version must be 1 to 4 numbers"},
      {base + "Version=1..2\n", "m.txt:7: Version must be 1 to 4 numbers"},
      {base + "Version=1.2.3.4.5\n", "m.txt:7: Version must be 1 to 4 numbers"},
      {base + "Version=2.\n", "m.txt:7: Version must be 1 to 4 numbers"},
      {base + "Version=1234567890\n", "m.txt:7: Version must be 1 to 4 numbers"},
      {base + "Architecture=amd64\n", "m.txt:7: Architecture must be x86 or x64"},
      {base + "Scope=admin\n", "m.txt:7: Scope must be machine or user"},
  };
  for (const Case& c : cases) {
    try {
      ParseManifest(c.text, "m.txt", folder.path());
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ManifestError& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, c.error.size()), c.error) << c.text;
    }
  }
  EXPECT_NO_THROW(ParseManifest(base, "m.txt", folder.path()));
  const Manifest described =
      ParseManifest(base + "Version=2.10.0.7\nPublisher=Acme Ltd\nURL=https://example.com/tool\n", "m.txt", folder.path());
  EXPECT_EQ(described.version, "2.10.0.7");
  EXPECT_EQ(described.publisher, "Acme Ltd");
  EXPECT_EQ(described.url, "https://example.com/tool");
  const Manifest placed = ParseManifest(base + "Architecture=X64\nScope=User\n", "m.txt", folder.path());
  EXPECT_EQ(placed.architecture, "x64");
  EXPECT_EQ(placed.scope, "user");
  EXPECT_TRUE(placed.ForUser());
}

// Catches: a manifest written on one system failing on the other, or "/"
// reaching the installer, whose paths are joined with "\".
TEST(Manifest, PathsTakeEitherSeparator) {
  test::TempFolder folder;
  test::WriteSampleProduct(folder.path());
  test::WriteFile(folder.path() / "texts" / "about.rtf", std::string("{\\rtf1 About.}"));
  const Manifest m = ParseManifest(
      "AppName=Tool\nTargetFolder=/Tool\nExeName=bin/tool.exe\nShortcutName1=Read\nShortcutPath1=docs/a\\read.txt\n"
      "About=texts\\about.rtf\nLicence=./licence.txt\nProduct=product/\n",
      "m.txt", folder.path());
  EXPECT_EQ(m.targetFolder, "\\Tool");
  EXPECT_EQ(m.exeName, "bin\\tool.exe");
  EXPECT_EQ(m.shortcuts.at(0).path, "docs\\a\\read.txt");
  EXPECT_EQ(test::ReadFile(m.about), test::ReadFile(folder.path() / "texts" / "about.rtf"));
}

struct Output {
  int code;
  std::string out, err;
};

template <typename Command>
Output Capture(Command command) {
  std::ostringstream out, err;
  const int code = command(out, err);
  return {code, out.str(), err.str()};
}

std::string Zlib(const std::string& text) {
  uLongf size = compressBound(text.size());
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()), text.size(), 9);
  out.resize(size);
  return out;
}

// An installer with balanced checksum around whatever blocks it is given.
fs::path HandMade(const fs::path& folder, const std::string& files, const std::string& blocks) {
  const std::string plain = "\r\nAppName=x\r\ninfoAbout=1\r\ninfoInstall=1\r\n" + files + EndMarker() + "\r\nAL" + blocks;
  const fs::path installer = folder / "setup.exe";
  test::WriteFile(installer, test::Assemble(test::FakeStub(), plain));
  return installer;
}

// Catches: verify passing an installer whose blocks would fail on the user's machine.
TEST(Varnel, VerifyNamesTheFirstDamagedBlock) {
  test::TempFolder folder;
  const std::string installer =
      HandMade(folder.path(), "Filecount=2\r\nf1=<a.txt><4>\r\nf2=<b.txt><9>\r\n", Zlib("abcd") + Zlib("abcd")).string();
  const Output r = Capture([&](auto& o, auto& e) { return VerifyCommand(installer, o, e); });
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("b.txt (offset "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Damaged data block"), std::string::npos) << r.err;

  test::WriteFile(folder.path() / "bare.exe", test::FakeStub());
  const Output bare = Capture([&](auto& o, auto& e) { return VerifyCommand((folder.path() / "bare.exe").string(), o, e); });
  EXPECT_EQ(bare.code, 1);
  EXPECT_NE(bare.err.find("Can't find control information (damaged installer?)"), std::string::npos);
}

// Catches: a damaged installer whose entries claim more than a package holds
// walked until some block fails, rather than refused as damaged up front.
TEST(Varnel, VerifyRefusesSizesPastThePackageLimit) {
  test::TempFolder folder;
  const std::string installer =
      HandMade(folder.path(), "Filecount=2\r\nf1=<a.txt><2147483647>\r\nf2=<b.txt><1>\r\n", Zlib("abcd")).string();
  const Output r = Capture([&](auto& o, auto& e) { return VerifyCommand(installer, o, e); });
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("its files add up to more than 2 GiB - 1 bytes"), std::string::npos) << r.err;
}

// Catches: a crafted installer writing outside the folder it is extracted to.
TEST(Varnel, ExtractRefusesPathsLeavingTheFolder) {
  test::TempFolder folder;
  for (const char* path : {"..\\evil.txt", "sub\\..\\..\\evil.txt", "C:\\evil.txt", "\\evil.txt"}) {
    const std::string installer =
        HandMade(folder.path(), "Filecount=1\r\nf1=<" + std::string(path) + "><3>\r\n", Zlib("bad")).string();
    const Output r = Capture([&](auto& o, auto& e) { return ExtractCommand(installer, (folder.path() / "out").string(), o, e); });
    EXPECT_EQ(r.code, 1) << path;
    EXPECT_NE(r.err.find("refusing to extract"), std::string::npos) << path;
  }
  EXPECT_FALSE(fs::exists(folder.path() / "evil.txt"));
}

// The whole path a vendor takes: pack, list, verify, extract, and the uninstaller's part.
TEST(Varnel, PackListVerifyExtract) {
  test::TempFolder folder;
  test::WriteSampleProduct(folder.path());
  const fs::path stub = folder.path() / "stub.exe", setup = folder.path() / "setup.exe";
  test::WriteFile(stub, test::FakeStub());
  std::ostringstream packOut, packErr;
  ASSERT_EQ(PackCommand((folder.path() / "manifest.txt").string(), stub.string(), setup.string(), packOut, packErr), 0) << packErr.str();

  const Output list = Capture([&](auto& o, auto& e) { return ListCommand(setup.string(), o, e); });
  EXPECT_EQ(list.code, 0) << list.err;
  for (const char* text : {"AppName=Sample Tool", "DataStart: ", "UninstallerSize: ", "file bin\\tool.exe offset="})
    EXPECT_NE(list.out.find(text), std::string::npos) << text << "\n" << list.out;
  const Output verify = Capture([&](auto& o, auto& e) { return VerifyCommand(setup.string(), o, e); });
  EXPECT_EQ(verify.code, 0) << verify.err;

  const fs::path out = folder.path() / "out";
  const Output extract = Capture([&](auto& o, auto& e) { return ExtractCommand(setup.string(), out.string(), o, e); });
  EXPECT_EQ(extract.code, 0) << extract.err;
  EXPECT_EQ(test::ReadFile(out / "bin" / "tool.exe"), test::ReadFile(folder.path() / "product" / "bin" / "tool.exe"));
  EXPECT_TRUE(fs::exists(out / "empty.dat"));

  // The uninstaller is the installer cut after its licence text.
  const std::string offset = list.out.substr(list.out.find("UninstallerSize: ") + 17);
  std::vector<uint8_t> bytes = test::ReadFile(setup);
  bytes.resize(std::stoul(offset));
  test::WriteFile(folder.path() / "Uninstall.exe", bytes);
  const Output copy = Capture([&](auto& o, auto& e) { return VerifyCommand((folder.path() / "Uninstall.exe").string(), o, e); });
  EXPECT_EQ(copy.code, 0) << copy.err;
}

// Catches: a failed pack leaving a half-written installer under the output's name.
TEST(Varnel, FailedPackLeavesNoInstaller) {
  test::TempFolder folder;
  test::WriteSampleProduct(folder.path());
  const fs::path stub = folder.path() / "stub.exe", setup = folder.path() / "setup.exe";
  test::WriteFile(stub, std::string("stub with ") + StartMarker());
  std::ostringstream out, err;
  EXPECT_EQ(PackCommand((folder.path() / "manifest.txt").string(), stub.string(), setup.string(), out, err), 1);
  EXPECT_NE(err.str().find("the stub contains the start marker"), std::string::npos) << err.str();
  EXPECT_FALSE(fs::exists(setup));
  EXPECT_FALSE(fs::exists(setup.string() + ".partial"));
}

// Catches: a picture packed that the stub refuses unread, so the installer
// silently shows none.
TEST(Varnel, PackRefusesPicturesTheStubWouldNotShow) {
  test::TempFolder folder;
  test::WriteSampleProduct(folder.path());
  test::WriteFile(folder.path() / "icon.jpg", std::string(kMaxJpegBytes + 1, 'x'));
  const fs::path stub = folder.path() / "stub.exe", setup = folder.path() / "setup.exe";
  test::WriteFile(stub, test::FakeStub());
  std::ostringstream out, err;
  EXPECT_EQ(PackCommand((folder.path() / "manifest.txt").string(), stub.string(), setup.string(), out, err), 1);
  EXPECT_NE(err.str().find("the Icon picture is larger"), std::string::npos) << err.str();
}

// Catches: an installer written that its stub would refuse as damaged (a
// control block longer than it reads), or a product the package cannot count,
// found out only after the files were compressed. Refused before a byte is
// written or a product file read: the files below do not exist.
TEST(Varnel, PackRefusesWhatTheFormatCannotHold) {
  test::TempFolder folder;
  const Manifest manifest = test::WriteSampleProduct(folder.path());
  const std::string longPath(8 << 20, 'p');  // no name check here: only the block's length counts
  const struct {
    const char* what;
    std::vector<ProductFile> files;
    const char* refusal;
  } cases[] = {
      {"a control block past 64 MiB", std::vector<ProductFile>(8, ProductFile{longPath, "absent", 1}),
       "the control block would take "},
      {"files past 2 GiB - 1 bytes", std::vector<ProductFile>(2, ProductFile{"a.txt", "absent", 1u << 30}),
       "the product is larger than a package can count"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    try {
      WritePackage(manifest, c.files, test::FakeStub(), out);
      ADD_FAILURE() << c.what << ": packed";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << c.what << ": " << e.what();
    }
    EXPECT_TRUE(out.str().empty()) << c.what;
  }
}

// Catches: a product file packed under a name the installation then writes
// itself (its uninstaller, its install log), so the vendor's file is lost on
// every install and a log-named file makes the installer an uninstaller.
TEST(Varnel, PackRefusesTheInstallersOwnNames) {
  const struct {
    const char* file;
    const char* refusal;  // empty: packed
  } cases[] = {
      {"uninstall.exe", "cannot package \"uninstall.exe\": the installation writes its uninstaller under that name"},
      {"UnInstall.EXE", "cannot package \"UnInstall.EXE\": the installation writes its uninstaller"},
      {"Sample Tool.ilg", "cannot package \"Sample Tool.ilg\": the installation writes its install log under that name"},
      {"SAMPLE TOOL.Ilg", "the installation writes its install log"},
      {"bin/uninstall.exe", ""},
      {"Other Tool.ilg", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    test::TempFolder folder;
    test::WriteSampleProduct(folder.path());
    test::WriteFile(folder.path() / "product" / c.file, std::string("vendor's own"));
    const fs::path stub = folder.path() / "stub.exe", setup = folder.path() / "setup.exe";
    test::WriteFile(stub, test::FakeStub());
    std::ostringstream out, err;
    const int code = PackCommand((folder.path() / "manifest.txt").string(), stub.string(), setup.string(), out, err);
    if (*c.refusal) {
      EXPECT_EQ(code, 1);
      EXPECT_NE(err.str().find(c.refusal), std::string::npos) << err.str();
    } else {
      EXPECT_EQ(code, 0) << err.str();
    }
  }
}

// Catches: a product for one user packed onto the stub that asks for an
// administrator (every installation would ask for a password the user may not
// have), or one for the machine onto the stub that cannot write there; and
// the two keys missing from the installer, or added to one without them.
TEST(Varnel, PackMatchesTheStubToTheScope) {
  auto stubAt = [](std::string_view level) {
    std::vector<uint8_t> stub = test::FakeStub();
    const std::string manifest = "<requestedExecutionLevel level=\"" + std::string(level) + "\" uiAccess=\"false\"/>";
    stub.insert(stub.end(), manifest.begin(), manifest.end());
    return stub;
  };
  const struct {
    const char* keys;
    std::vector<uint8_t> stub;
    const char* refusal;  // empty: packed
  } cases[] = {
      {"", stubAt("requireAdministrator"), ""},
      {"", test::FakeStub(), ""},  // no manifest: Windows decides, as before
      {"", stubAt("asInvoker"), "Scope=machine needs requireAdministrator"},
      {"Scope=machine\n", stubAt("asInvoker"), "Scope=machine needs requireAdministrator"},
      {"Scope=user\n", stubAt("asInvoker"), ""},
      {"Scope=user\nArchitecture=x64\n", stubAt("asInvoker"), ""},
      {"Scope=user\n", stubAt("requireAdministrator"), "at level requireAdministrator, but Scope=user needs asInvoker"},
      {"Scope=user\n", test::FakeStub(), "at no level, but Scope=user needs asInvoker"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + " on " + std::string(c.stub.begin() + test::FakeStub().size(), c.stub.end()));
    test::TempFolder folder;
    test::WriteSampleProduct(folder.path());
    const fs::path manifest = folder.path() / "manifest.txt";
    const std::vector<uint8_t> sample = test::ReadFile(manifest);
    test::WriteFile(manifest, std::string(sample.begin(), sample.end()) + c.keys);
    const fs::path stub = folder.path() / "stub.exe", setup = folder.path() / "setup.exe";
    test::WriteFile(stub, c.stub);
    std::ostringstream out, err;
    const int code = PackCommand(manifest.string(), stub.string(), setup.string(), out, err);
    if (*c.refusal) {
      EXPECT_EQ(code, 1);
      EXPECT_NE(err.str().find(c.refusal), std::string::npos) << err.str();
      continue;
    }
    ASSERT_EQ(code, 0) << err.str();
    const Output list = Capture([&](auto& o, auto& e) { return ListCommand(setup.string(), o, e); });
    for (const char* key : {"Scope=", "Architecture="}) {
      const std::string given = std::string(c.keys).find(key) == std::string::npos ? "" : key;
      EXPECT_EQ(list.out.find("  " + std::string(key)) != std::string::npos, !given.empty()) << list.out;
    }
  }
}

}  // namespace
}  // namespace varnel
