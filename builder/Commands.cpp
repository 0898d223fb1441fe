/*
 * Carries out the varnel commands. Pack checks the manifest against the product files, reads and
 * checks the stub, writes the package to "<output>.partial", and renames it only once it is
 * complete. List, verify and extract first call Open, which reads the installer on demand through
 * a PayloadImage and parses its header. They then call WalkBlocks with a callback that picks the
 * ByteSink for each block's data: list and verify discard it, while extract writes file blocks
 * under a folder. Each command prints exception messages to err and returns 1, or 0 on success.
 */
#include "Commands.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "CodePage.h"
#include "HostFile.h"
#include "InstallLayout.h"
#include "Manifest.h"
#include "PackageWriter.h"
#include "ProductTree.h"
#include "StubManifest.h"
#include "WindowsNames.h"
#include "package/AsciiCase.h"
#include "package/BlockSequence.h"
#include "package/EntryPath.h"
#include "package/Errors.h"
#include "package/Layout.h"
#include "package/Package.h"

namespace fs = std::filesystem;

namespace varnel {
namespace {

// Compares only the file name, ignoring case, whatever folder it lies in. The answer decides the
// checksum flag given to WalkBlocks and verify's extra length check.
bool IsUninstaller(const fs::path& file) { return EqualsIgnoringCase(file.filename().string(), kUninstallerName); }

// The installer read where it lies, through the image's window, as the stub
// reads itself: an installer of gigabytes is never held whole.
class InstallerFile final : public ByteSource {
 public:
  // Opened at the end (ate), so tellg gives the file size.
  explicit InstallerFile(const std::string& file) : in_(file, std::ios::binary | std::ios::ate) {
    if (!in_) throw std::runtime_error("cannot read " + file);
    size_ = static_cast<int64_t>(in_.tellg());
  }
  int64_t Size() override { return size_; }
  size_t ReadAt(int64_t offset, uint8_t* buffer, size_t count) override {
    // clear() resets the eof and fail flags a short read leaves behind; without it, every later
    // seekg and read would fail.
    in_.clear();
    in_.seekg(offset);
    in_.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(count));
    // Fewer than count bytes near the end of the file, and 0 from there on.
    return static_cast<size_t>(in_.gcount());
  }

 private:
  std::ifstream in_;
  int64_t size_ = 0;
};

// The installer opened as the stub opens it, with the stub's own messages.
struct Opened {
  PayloadImage image;
  PackageHeader header;
};

// Any exception at all from opening or parsing becomes the message DamagedPackageMessage gives.
// nullopt tells the caller to return 1.
std::optional<Opened> Open(const std::string& installer, std::ostream& err) {
  Opened opened;
  try {
    opened.image = PayloadImage(std::make_unique<InstallerFile>(installer));
    // Only the file name, not the whole path, goes to OpenPackage.
    opened.header = OpenPackage(opened.image, fs::path(installer).filename().string());
  } catch (...) {
    err << installer << ": " << DamagedPackageMessage(std::current_exception()) << "\n";
    return std::nullopt;
  }
  return opened;
}

// Whether the installer is signed, and where the signature lies; varnel
// does not judge the signature itself.
std::string SignatureNote(const PackageHeader& header) {
  if (!header.certificate) return "not signed";
  return "signed: certificate table at offset " + std::to_string(header.certificate->offset) + ", " +
         std::to_string(header.certificate->size) + " bytes (the signature itself is not checked)";
}

const char* KindName(BlockKind kind) {
  switch (kind) {
    case BlockKind::Image: return "image";
    case BlockKind::Text: return "text";
    case BlockKind::File: return "file";
  }
  // Reached only for a value outside the listed kinds, such as one cast from an integer.
  return "";
}

// Keeps a file from an installer inside the folder it is extracted to; its
// name in the code page becomes the UTF-8 this system names files in.
fs::path SafeTarget(const fs::path& folder, const std::string& windowsPath, const CodePage& codePage) {
  // The check runs on the code-page bytes, before any conversion.
  if (!StaysInsideFolder(windowsPath))
    throw std::runtime_error("refusing to extract \"" + windowsPath + "\": it would land outside the folder");
  const std::string utf8 = codePage.ToUtf8(windowsPath);
  fs::path target = folder;
  size_t start = 0;
  // Splits on backslashes and appends each part as a u8string, so the path takes the text as UTF-8
  // whatever the locale. "Bin\Tool.exe" becomes folder/"Bin"/"Tool.exe".
  for (size_t sep; (sep = utf8.find('\\', start)) != std::string::npos; start = sep + 1)
    target /= std::u8string(utf8.begin() + start, utf8.begin() + sep);
  return target / std::u8string(utf8.begin() + start, utf8.end());
}

class FileSink : public ByteSink {
 public:
  // trunc replaces an existing file of that name.
  explicit FileSink(const fs::path& file) : out_(file, std::ios::binary | std::ios::trunc), name_(file.string()) {
    if (!out_) throw std::runtime_error("cannot create " + name_);
  }
  void Write(const uint8_t* data, size_t size) override {
    out_.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Checked after each write, so extraction stops at the first failed write instead of going on.
    if (!out_) throw std::runtime_error("cannot write " + name_);
  }

 private:
  std::ofstream out_;
  std::string name_;
};

std::vector<uint8_t> ReadStub(const fs::path& file, bool forUser) {
  std::vector<uint8_t> stub = ReadHostFile(file);
  try {
    CheckStub(stub);
    // Wraps any failed check in a message that starts with the stub's path.
    CheckStubScope(stub, forUser);
  } catch (const std::exception& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
  return stub;
}

// The installation writes its uninstaller and its log into the installation
// folder itself, after the product's files: a product file of either name
// would be replaced by them, and the log's would turn the installer into an
// uninstaller.
void RefuseInstallersOwnNames(const std::vector<ProductFile>& files, const Manifest& manifest) {
  const struct {
    std::string name;
    const char* what;
  } own[] = {{std::string(kUninstallerName), "uninstaller"},
             {manifest.codePage.ToUtf8(manifest.appName + std::string(kInstallLogExtension)), "install log"}};
  for (const ProductFile& file : files) {
    const std::string path = manifest.codePage.ToUtf8(file.path);
    // Two names collide when their WindowsNameKey values are equal, not only when they are spelled
    // the same.
    for (const auto& [name, what] : own)
      if (WindowsNameKey(path) == WindowsNameKey(name))
        throw std::runtime_error("cannot package \"" + path + "\": the installation writes its " + what +
                                 " under that name");
  }
}

bool ContainsIgnoringCase(const std::vector<ProductFile>& files, const std::string& path) {
  for (const ProductFile& f : files)
    if (EqualsIgnoringCase(f.path, path)) return true;
  return false;
}

}  // namespace

int PackCommand(const std::string& manifestFile, const std::string& stubFile, const std::string& output,
                std::ostream& out, std::ostream& err, const ProgressFn& progress, OutsideFileLinks outsideFileLinks) {
  // The partial file sits beside the output, so the rename stays within one folder.
  const fs::path partial = output + ".partial";
  try {
    const Manifest manifest = ReadManifest(manifestFile);
    const std::vector<ProductFile> files = ListProduct(manifest.product, manifest.codePage, err, outsideFileLinks);
    RefuseInstallersOwnNames(files, manifest);
    // The ExeName and every shortcut target must be product files; the error names the manifest
    // line.
    if (!ContainsIgnoringCase(files, manifest.exeName))
      throw ManifestError(manifestFile + ":" + std::to_string(manifest.exeNameLine) + ": ExeName " + manifest.exeName +
                          " is not a file of the product folder");
    for (const Shortcut& s : manifest.shortcuts) {
      if (!ContainsIgnoringCase(files, s.path))
        throw ManifestError(manifestFile + ":" + std::to_string(s.pathLine) + ": shortcut target " + s.path +
                            " is not a file of the product folder");
    }
    // An empty stub name picks the installed stub that matches the manifest's scope.
    const std::vector<uint8_t> stub = ReadStub(stubFile.empty() ? InstalledStub(manifest.ForUser()) : fs::path(stubFile), manifest.ForUser());
    {
      // The inner scope closes and flushes the stream before the rename and before the file size
      // is read.
      std::ofstream installer(partial, std::ios::binary | std::ios::trunc);
      if (!installer) throw std::runtime_error("cannot create " + partial.string());
      WritePackage(manifest, files, stub, installer, progress);
    }
    // Only a complete installer takes the output's name.
    fs::rename(partial, output);
    out << output << ": " << files.size() << " files packed, " << fs::file_size(output) << " bytes\n";
    return 0;
  } catch (const std::exception& e) {
    // The error_code overload keeps the cleanup from throwing inside the handler; a partial file
    // that was never made is simply not found.
    std::error_code ignored;
    fs::remove(partial, ignored);
    err << "varnel pack: " << e.what() << "\n";
    return 1;
  }
}

int ListCommand(const std::string& installer, std::ostream& out, std::ostream& err, const CodePage& codePage) {
  std::optional<Opened> opened = Open(installer, err);
  if (!opened) return 1;
  const std::vector<std::string>& lines = opened->header.controls.Lines();
  out << "keys:\n";
  for (size_t i = 1; i + 1 < lines.size(); ++i)
    if (!lines[i].empty()) out << "  " << codePage.ToUtf8(lines[i]) << "\n";
  out << "DataStart: " << opened->header.dataStart << "\n";
  out << "Signature: " << SignatureNote(opened->header) << "\n";
  try {
    // The flag is false for a file named as the uninstaller, the case verify reports as not
    // needing the checksum.
    const PackageBlocks blocks = WalkBlocks(opened->image, opened->header.controls, !IsUninstaller(installer),
                                            [](const Block&) -> ByteSink& { return DiscardingSink(); });
    out << "blocks:\n";
    for (const Block& b : blocks.blocks)
      out << "  " << KindName(b.kind) << " " << codePage.ToUtf8(b.name) << " offset=" << b.offset << " size=" << b.size
          << " stored=" << b.stored << "\n";
    out << "UninstallerSize: " << blocks.uninstallerSize << "\n";
  } catch (const std::exception& e) {
    err << installer << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}

int VerifyCommand(const std::string& installer, std::ostream& out, std::ostream& err) {
  std::optional<Opened> opened = Open(installer, err);
  if (!opened) return 1;
  const bool uninstaller = IsUninstaller(installer);
  try {
    const PackageBlocks blocks = WalkBlocks(opened->image, opened->header.controls, !uninstaller,
                                            [](const Block&) -> ByteSink& { return DiscardingSink(); });
    // An uninstaller must end exactly at uninstallerSize; any trailing bytes are refused.
    if (uninstaller && blocks.uninstallerSize != opened->image.Size())
      throw std::runtime_error("an uninstaller ends right after its licence text, but this file goes on");
    out << installer << ": ok, " << blocks.blocks.size() << " blocks intact"
        << (uninstaller ? " (uninstaller copy: checksum not required)" : ", checksum balanced") << "; "
        << SignatureNote(opened->header) << "\n";
    return 0;
  } catch (const std::exception& e) {
    err << installer << ": " << e.what() << "\n";
    return 1;
  }
}

int ExtractCommand(const std::string& installer, const std::string& folder, std::ostream& out, std::ostream& err,
                   const CodePage& codePage) {
  std::optional<Opened> opened = Open(installer, err);
  if (!opened) return 1;
  try {
    // Each emplace destroys the previous FileSink, which closes that file before the next one
    // opens, so one output file is open at a time.
    std::optional<FileSink> sink;
    size_t count = 0;
    // Extract always passes true, whatever the installer's name.
    WalkBlocks(opened->image, opened->header.controls, true, [&](const Block& b) -> ByteSink& {
      if (b.kind != BlockKind::File) return DiscardingSink();
      const fs::path target = SafeTarget(folder, b.name, codePage);
      // Creates any folders a nested path needs before the file opens.
      fs::create_directories(target.parent_path());
      ++count;
      return sink.emplace(target);
    });
    // Closes the last file before reporting. On an exception, the optional's destructor closes it
    // instead.
    sink.reset();
    out << count << " files extracted to " << folder << "\n";
    return 0;
  } catch (const std::exception& e) {
    err << installer << ": " << e.what() << "\n";
    return 1;
  }
}

}  // namespace varnel
