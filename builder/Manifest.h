#pragma once
// The vendor's description of a product: what `varnel pack` turns into a package.
//
//   # comment
//   AppName=Sample Tool
//   TargetFolder=C:\Program Files\Sample Tool
//   ExeName=bin\tool.exe
//   ExeShortCut=Sample Tool
//   ShortcutName1=Read me
//   ShortcutPath1=readme.txt
//   Splash=splash.jpg        (optional)
//   Icon=icon.jpg            (optional)
//   About=about.rtf
//   Licence=licence.txt
//   Product=product
//   CodePage=1250            (optional; 1252 when absent)
//   Version=2.1.0            (optional; digits and dots, 1 to 4 parts)
//   Publisher=Example Ltd    (optional)
//   URL=https://example.com  (optional)
//   Architecture=x64         (optional; x86 when absent)
//   Scope=user               (optional; machine when absent)
//
// The manifest is UTF-8 text (a byte-order mark is skipped). Its texts are
// packed in the code page it names, which stays with the builder: the
// installer shows them in the end user's ANSI code page, which should be the
// same. File and folder paths are relative to the manifest's own folder;
// paths take "/" or "\" alike, on either system.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "CodePage.h"

namespace varnel {

// Carries "manifest-file:line: what is wrong".
struct ManifestError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Shortcut {
  std::string name;
  std::string path;  // relative to the installation folder
  int pathLine = 0;   // for messages about the target
};

// Texts in the manifest's code page; host paths as the builder's system names them.
struct Manifest {
  std::string appName;
  std::string targetFolder;
  std::string exeName;
  int exeNameLine = 0;
  std::string exeShortCut;
  std::vector<Shortcut> shortcuts;
  std::filesystem::path splash, icon;  // empty: no picture
  std::filesystem::path about, licence;
  std::filesystem::path product;
  int productLine = 0;  // for messages about the product's files
  CodePage codePage;    // of the texts above, the product's paths and plain-text files
  // What the uninstall entry tells of the product; empty when not given.
  std::string version, publisher, url;
  // A 64-bit product, and an installation for the running user only; empty
  // when not given, otherwise in lower case.
  std::string architecture, scope;
  bool ForUser() const;
};

// name is how messages refer to the manifest; baseDir resolves relative paths.
Manifest ParseManifest(std::string_view text, std::string_view name, const std::filesystem::path& baseDir);
Manifest ReadManifest(const std::filesystem::path& file);

}  // namespace varnel
