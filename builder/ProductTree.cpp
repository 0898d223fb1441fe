/*
 * Lists the product folder for packing. ProductWalk walks it depth first, in sorted name order,
 * collecting regular files and following links only where the copy stays faithful. ListProduct
 * then turns each path into a ProductFile with a "\"-separated code-page path, a checked length
 * and a size below 2 GiB. Case clashes are checked afterwards, because they need every path at
 * once, and the list is then sorted by packed path. Every refusal throws std::runtime_error
 * through Refuse, naming the relative path, so the first problem met stops the listing.
 */
#include "ProductTree.h"

#include <algorithm>
#include <limits>
#include <map>
#include <ostream>
#include <stdexcept>
#include <system_error>

#include "WindowsNames.h"

namespace fs = std::filesystem;

namespace varnel {
namespace {

// u8string yields char8_t. Copying its bytes into a std::string keeps the UTF-8 unchanged for the
// name checks and the messages.
std::string Utf8Of(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

[[noreturn]] void Refuse(const fs::path& relative, const std::string& why) {
  throw std::runtime_error("cannot package \"" + Utf8Of(relative) + "\": " + why);
}

// The path in the package's form, each name one Windows can create.
std::string WindowsPath(const fs::path& relative, const CodePage& codePage) {
  // Each component is checked on its own, so a bad folder name is refused even under a good file
  // name; e.g. "bin/tool.exe" becomes "bin\tool.exe".
  std::string utf8;
  for (const fs::path& part : relative) {
    const std::string name = Utf8Of(part);
    const std::string why = WhyNotAWindowsName(name);
    if (!why.empty()) Refuse(relative, "\"" + name + "\" " + why);
    utf8 += (utf8.empty() ? "" : "\\") + name;
  }
  // The joined path is converted once. Refuse is [[noreturn]], so the catch needs no return.
  try {
    return codePage.FromUtf8(utf8);
  } catch (const CodePageError& e) {
    Refuse(relative, std::string("its name ") + e.what());
  }
}

// Refuses a path no installation folder leaves room for; warns when only a
// short one does.
void CheckLength(const fs::path& relative, const std::string& path, std::ostream& warnings) {
  // The path is in code-page bytes, so its size is the character count RoomForInstallFolder
  // expects.
  const long room = RoomForInstallFolder(path);
  const std::string length = std::to_string(path.size()) + " characters";
  if (room < kShortestInstallFolder)
    Refuse(relative, "its path of " + length + " is too long for Windows in any installation folder");
  // Warns on length alone: a path of 200 characters or fewer never warns, whatever its room.
  if (path.size() > kRelativePathWarning)
    warnings << "warning: \"" << Utf8Of(relative) << "\": its path of " << length
             << " fits only installation folders of up to " << room << " characters\n";
}

// Windows compares names without regard to case: two files, or a file and a
// folder, whose paths differ only in case would land on one name there.
void RefuseCaseTwins(const std::vector<ProductFile>& files, const fs::path& folder) {
  // Keys are case-folded UTF-32. fileKeys keeps the first file per key; folderKeys holds every
  // ancestor folder of every file.
  std::map<std::u32string, fs::path> fileKeys, folderKeys;
  for (const ProductFile& file : files) {
    const fs::path relative = file.source.lexically_relative(folder);
    const std::string utf8 = Utf8Of(relative);
    // A second file folding to an earlier key is refused, e.g. "Readme.txt" after "README.TXT".
    const auto [at, added] = fileKeys.emplace(WindowsNameKey(utf8), relative);
    if (!added) Refuse(relative, "Windows takes it for \"" + Utf8Of(at->second) + "\", whose name differs only in case");
    fs::path parent;
    // For "a/b/c.txt" this adds "a" and "a/b".
    for (const fs::path& part : relative.parent_path()) {
      parent /= part;
      folderKeys.emplace(WindowsNameKey(Utf8Of(parent)), parent);
    }
  }
  // File-folder clashes are checked only once every folder is known, so a file "Data" clashes with
  // "data/x" whichever comes first.
  for (const auto& [key, relative] : fileKeys) {
    const auto clash = folderKeys.find(key);
    if (clash != folderKeys.end())
      Refuse(relative, "Windows takes it for the folder \"" + Utf8Of(clash->second) + "\", whose name differs only in case");
  }
}

// What a directory entry that is neither a folder nor a regular file is.
std::string KindOfSpecialFile(fs::file_type type) {
  switch (type) {
    case fs::file_type::block: return "a block device";
    case fs::file_type::character: return "a character device";
    case fs::file_type::fifo: return "a fifo";
    case fs::file_type::socket: return "a socket";
    default: return "neither a file nor a folder";
  }
}

// Compares whole components, so "/p/prod" does not contain "/p/product2", which a string-prefix
// test would allow.
bool Contains(const fs::path& folder, const fs::path& path) {
  return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}

// Walks the product folder, following links where the copy stays faithful.
class ProductWalk {
 public:
  // canonical resolves the product folder's own links. Link targets are compared against this real
  // path.
  ProductWalk(const fs::path& product, OutsideFileLinks outsideFileLinks)
      : product_(product), realProduct_(fs::canonical(product)), outsideFileLinks_(outsideFileLinks) {}

  // Every file below the product folder, as its path through the folder and links.
  std::vector<fs::path> Files() {
    std::vector<fs::path> files;
    // Walks the folder as given, so collected paths stay lexically under it. The real path is
    // tracked alongside.
    Walk(product_, realProduct_, files);
    return files;
  }

 private:
  // Entries in name order, so the same folder always meets the same refusal first.
  void Walk(const fs::path& folder, const fs::path& realFolder, std::vector<fs::path>& files) {
    // The push here and the pop below keep walking_ as the chain of real ancestors, which a link
    // must not lead back into.
    walking_.push_back(realFolder);
    std::vector<fs::path> entries;
    // directory_iterator order is unspecified, hence the sort.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) entries.push_back(entry.path());
    std::sort(entries.begin(), entries.end());
    for (const fs::path& entry : entries) {
      // symlink_status sees the link itself rather than what it leads to.
      const fs::file_status own = fs::symlink_status(entry);
      if (fs::is_symlink(own)) {
        FollowLink(entry, files);
      } else if (fs::is_directory(own)) {
        // A plain folder's real path is its parent's real path plus its name.
        Walk(entry, realFolder / entry.filename(), files);
      } else if (fs::is_regular_file(own)) {
        files.push_back(entry);
      } else {
        Refuse(Relative(entry), "it is " + KindOfSpecialFile(own.type()) + ", which a package cannot carry");
      }
    }
    walking_.pop_back();
  }

  void FollowLink(const fs::path& link, std::vector<fs::path>& files) {
    std::error_code error;
    // canonical fails when the target is missing or the links loop.
    const fs::path target = fs::canonical(link, error);
    if (error) Refuse(Relative(link), "it is a link that leads nowhere");
    const fs::file_status status = fs::status(target);
    const bool inside = Contains(realProduct_, target);
    const std::string leads = "it is a link to \"" + Utf8Of(target) + "\"";
    if (fs::is_directory(status)) {
      if (!inside) Refuse(Relative(link), leads + ", a folder outside the product folder");
      // Only ancestors are refused. A link to another folder inside the product is walked, so its
      // files are listed under both names.
      if (std::find(walking_.begin(), walking_.end(), target) != walking_.end())
        Refuse(Relative(link), leads + ", a folder that holds the link itself");
      // Walks through the link's path, so files keep names below the link, with the target as the
      // real folder.
      Walk(link, target, files);
    } else if (fs::is_regular_file(status)) {
      // Links to files inside the product are always packed under the link's name.
      if (!inside && outsideFileLinks_ == OutsideFileLinks::Refuse)
        Refuse(Relative(link), leads + ", a file outside the product folder (--follow-links packs it)");
      files.push_back(link);
    } else {
      Refuse(Relative(link), leads + ", " + KindOfSpecialFile(status.type()) + ", which a package cannot carry");
    }
  }

  fs::path Relative(const fs::path& path) const { return path.lexically_relative(product_); }

  const fs::path product_;
  const fs::path realProduct_;
  const OutsideFileLinks outsideFileLinks_;
  std::vector<fs::path> walking_;  // the real folders being walked, the product's own first
};

}  // namespace

std::vector<ProductFile> ListProduct(const fs::path& folder, const CodePage& codePage, std::ostream& warnings,
                                     OutsideFileLinks outsideFileLinks) {
  std::vector<ProductFile> files;
  for (const fs::path& source : ProductWalk(folder, outsideFileLinks).Files()) {
    const fs::path relative = source.lexically_relative(folder);
    const std::string path = WindowsPath(relative, codePage);
    CheckLength(relative, path, warnings);
    const uint64_t size = fs::file_size(source);
    // Sizes follow links, so this is the target's size. The limit is 2147483647 bytes.
    if (size > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
      Refuse(relative, "files are limited to 2 GiB - 1 byte");
    files.push_back({path, source, size});
  }
  RefuseCaseTwins(files, folder);
  // Sorted on the code-page bytes that are written, not on source paths.
  std::sort(files.begin(), files.end(), [](const ProductFile& a, const ProductFile& b) { return a.path < b.path; });
  return files;
}

}  // namespace varnel
