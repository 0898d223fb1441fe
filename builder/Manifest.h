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
//
// File and folder paths are relative to the manifest's own folder.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// Carries "manifest-file:line: what is wrong".
struct ManifestError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Shortcut {
  std::string name;
  std::string path;  // relative to the installation folder
};

struct Manifest {
  std::string appName;
  std::string targetFolder;
  std::string exeName;
  std::string exeShortCut;
  std::vector<Shortcut> shortcuts;
  std::filesystem::path splash, icon;  // empty: no picture
  std::filesystem::path about, licence;
  std::filesystem::path product;
  int productLine = 0;  // for messages about the product's files
};

// name is how messages refer to the manifest; baseDir resolves relative paths.
Manifest ParseManifest(std::string_view text, std::string_view name, const std::filesystem::path& baseDir);
Manifest ReadManifest(const std::filesystem::path& file);

}  // namespace varnel
