#include "ProductTree.h"

#include <algorithm>
#include <limits>
#include <map>
#include <ostream>
#include <stdexcept>

#include "WindowsNames.h"

namespace fs = std::filesystem;

namespace varnel {
namespace {

std::string Utf8Of(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

[[noreturn]] void Refuse(const fs::path& relative, const std::string& why) {
  throw std::runtime_error("cannot package \"" + Utf8Of(relative) + "\": " + why);
}

// The path in the package's form, each name one Windows can create.
std::string WindowsPath(const fs::path& relative, const CodePage& codePage) {
  std::string utf8;
  for (const fs::path& part : relative) {
    const std::string name = Utf8Of(part);
    const std::string why = WhyNotAWindowsName(name);
    if (!why.empty()) Refuse(relative, "\"" + name + "\" " + why);
    utf8 += (utf8.empty() ? "" : "\\") + name;
  }
  try {
    return codePage.FromUtf8(utf8);
  } catch (const CodePageError& e) {
    Refuse(relative, std::string("its name ") + e.what());
  }
}

// Refuses a path no installation folder leaves room for; warns when only a
// short one does.
void CheckLength(const fs::path& relative, const std::string& path, std::ostream& warnings) {
  const long room = RoomForInstallFolder(path);
  const std::string length = std::to_string(path.size()) + " characters";
  if (room < kShortestInstallFolder)
    Refuse(relative, "its path of " + length + " is too long for Windows in any installation folder");
  if (path.size() > kRelativePathWarning)
    warnings << "warning: \"" << Utf8Of(relative) << "\": its path of " << length
             << " fits only installation folders of up to " << room << " characters\n";
}

// Windows compares names without regard to case: two files, or a file and a
// folder, whose paths differ only in case would land on one name there.
void RefuseCaseTwins(const std::vector<ProductFile>& files, const fs::path& folder) {
  std::map<std::u32string, fs::path> fileKeys, folderKeys;
  for (const ProductFile& file : files) {
    const fs::path relative = file.source.lexically_relative(folder);
    const std::string utf8 = Utf8Of(relative);
    const auto [at, added] = fileKeys.emplace(WindowsNameKey(utf8), relative);
    if (!added) Refuse(relative, "Windows takes it for \"" + Utf8Of(at->second) + "\", whose name differs only in case");
    fs::path parent;
    for (const fs::path& part : relative.parent_path()) {
      parent /= part;
      folderKeys.emplace(WindowsNameKey(Utf8Of(parent)), parent);
    }
  }
  for (const auto& [key, relative] : fileKeys) {
    const auto clash = folderKeys.find(key);
    if (clash != folderKeys.end())
      Refuse(relative, "Windows takes it for the folder \"" + Utf8Of(clash->second) + "\", whose name differs only in case");
  }
}

}  // namespace

std::vector<ProductFile> ListProduct(const fs::path& folder, const CodePage& codePage, std::ostream& warnings) {
  // Found in the file system's order, checked in one of our own, so the same
  // folder always gives the same complaints.
  std::vector<fs::directory_entry> entries;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) entries.push_back(entry);
  std::sort(entries.begin(), entries.end());

  std::vector<ProductFile> files;
  for (const fs::directory_entry& entry : entries) {
    const fs::path relative = entry.path().lexically_relative(folder);
    const std::string path = WindowsPath(relative, codePage);
    CheckLength(relative, path, warnings);
    const uint64_t size = entry.file_size();
    if (size > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
      Refuse(relative, "files are limited to 2 GiB - 1 byte");
    files.push_back({path, entry.path(), size});
  }
  RefuseCaseTwins(files, folder);
  std::sort(files.begin(), files.end(), [](const ProductFile& a, const ProductFile& b) { return a.path < b.path; });
  return files;
}

}  // namespace varnel
