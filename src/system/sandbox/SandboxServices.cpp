/*
 * Maps the platform services onto a host folder tree with one sub-folder per drive letter, an
 * in-memory registry per root, and launches that are only recorded. Parse turns a Windows path
 * into a drive and a list of names, starting from the current folder. Host then matches each name
 * against the existing host entries, ignoring case, and every folder and file call goes through
 * these two steps. Each open file registers its access and sharing in a State shared with the
 * services, and Admits checks every new open, removal or in-use query against it. Settings for
 * free space, readable bytes, failing shortcuts, held files and short names let a run meet
 * platform failures on purpose.
 */
#include "system/sandbox/SandboxServices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "package/AsciiCase.h"
#include "system/Errors.h"

namespace varnel {
namespace fs = std::filesystem;

namespace {

// The system's reasons, as Windows words them.
constexpr std::string_view kFileNotFound = "The system cannot find the file specified";
constexpr std::string_view kPathNotFound = "The system cannot find the path specified";
constexpr std::string_view kAccessDenied = "Access is denied";
constexpr std::string_view kFileExists = "The file exists";
constexpr std::string_view kSharingViolation =
    "The process cannot access the file because it is being used by another process";

// Windows attribute bits: each listed entry is a directory or an archive, plus read-only when its
// owner may not write it.
constexpr uint32_t kDirectoryAttribute = 16;
constexpr uint32_t kArchiveAttribute = 32;
constexpr uint32_t kReadOnlyAttribute = 1;

// Access and share bits of an open, as CreateFileA combines them.
constexpr unsigned kRead = 1;
// The same bits describe both what an open does and what it lets other opens do.
constexpr unsigned kWrite = 2;
constexpr unsigned kDelete = 4;

// Registry key paths: names between "\", empty ones dropped, lower case.
std::string KeyId(std::string_view keyPath) {
  std::string id;
  std::size_t start = 0;
  // The loop runs until start passes the end so that the last name is taken. For example,
  // "\Software\\Foo\" gives "software\foo": the empty names before, between and after the
  // separators are dropped.
  while (start <= keyPath.size()) {
    std::size_t end = keyPath.find('\\', start);
    if (end == std::string_view::npos) end = keyPath.size();
    if (end > start) {
      if (!id.empty()) id += '\\';
      id += AsciiLowerText(keyPath.substr(start, end - start));
    }
    start = end + 1;
  }
  return id;
}

// A file counts as read-only when its owner-write bit is clear; a file that stat cannot reach
// counts as writable.
bool IsReadOnly(const fs::path& host) {
  struct stat info;
  return ::stat(host.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0;
}

// The key under which open files are tracked; it is normalised lexically only, so links are not
// followed.
std::string HostKey(const fs::path& host) { return host.lexically_normal().string(); }

}  // namespace

// Open files by host path, and the free space left on the disks.
struct SandboxServices::State {
  // access is what this open does; share is what it lets other opens of the same file do.
  struct Open {
    unsigned access;
    unsigned share;
  };
  // A multimap, because one file may be open several times at once.
  std::multimap<std::string, Open> opens;
  // When set, this is what all further writes together may still add; each write lowers it.
  std::optional<uint64_t> freeSpace;
  // When set, a read that would reach past this offset fails whole.
  std::optional<uint64_t> readableBytes;
  std::string executableKey;  // host path of the running program, or empty

  // Whether a new open with `access` and `share` fits every open of the file,
  // the running program counting as one that reads and shares reading only.
  bool Admits(const std::string& key, unsigned access, unsigned share) const {
    // Both directions must hold. For example, a writer asking kWrite against a program holding
    // {kRead, kRead} gives 2 & 1 = 0, not 2, so it is refused.
    auto fits = [&](const Open& other) {
      return (access & other.share) == access && (other.access & share) == other.access;
    };
    // The running program blocks opens without having any File open.
    if (key == executableKey && !fits(Open{kRead, kRead})) return false;
    const auto [first, last] = opens.equal_range(key);
    return std::all_of(first, last, [&](const auto& entry) { return fits(entry.second); });
  }
};

namespace {

// Registers itself in the shared State for as long as it lives. Holding the State by shared_ptr
// keeps the entry erasable even when the services object has gone first.
class SandboxFile final : public File {
 public:
  SandboxFile(int fd, std::shared_ptr<SandboxServices::State> state, std::string key, unsigned access,
              unsigned share)
      : fd_(fd), state_(std::move(state)) {
    // Multimap iterators stay valid through other inserts and erases, so the destructor removes
    // exactly this open's entry.
    entry_ = state_->opens.emplace(std::move(key), SandboxServices::State::Open{access, share});
  }
  ~SandboxFile() override {
    state_->opens.erase(entry_);
    ::close(fd_);
  }

  std::size_t Read(void* buffer, std::size_t count) override {
    // All or nothing: the limit is checked before any byte is read. With a limit of 100, a read of
    // 20 at offset 90 reaches 110 and throws, even when the file is shorter.
    if (state_->readableBytes) {
      const off_t at = ::lseek(fd_, 0, SEEK_CUR);
      if (at < 0 || static_cast<uint64_t>(at) + count > *state_->readableBytes) throw FileReadError();
    }
    auto* bytes = static_cast<char*>(buffer);
    std::size_t total = 0;
    // Repeats until count bytes are in, retrying on EINTR; a read of 0 means end of file and
    // yields a short count.
    while (total < count) {
      const ssize_t got = ::read(fd_, bytes + total, count - total);
      if (got < 0) {
        if (errno == EINTR) continue;
        throw FileReadError();
      }
      if (got == 0) break;
      total += static_cast<std::size_t>(got);
    }
    return total;
  }

  void Write(const void* buffer, std::size_t count) override {
    // The write is clamped to the free space: it writes what fits, lowers the space, then throws,
    // so some bytes may have landed. For example, with 10 bytes free and a count of 25, it writes
    // 10, leaves 0 and throws.
    std::size_t allowed = count;
    if (state_->freeSpace) allowed = static_cast<std::size_t>(std::min<uint64_t>(count, *state_->freeSpace));
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t total = 0;
    while (total < allowed) {
      const ssize_t written = ::write(fd_, bytes + total, allowed - total);
      if (written < 0 && errno == EINTR) continue;
      // A write of 0 bytes is treated as a failure so the loop cannot spin.
      if (written <= 0) throw StreamWriteError();
      total += static_cast<std::size_t>(written);
    }
    if (state_->freeSpace) *state_->freeSpace -= total;
    if (total < count) throw StreamWriteError();
  }

  // A failing lseek is ignored, since File accepts any position.
  void Seek(uint64_t position) override { ::lseek(fd_, static_cast<off_t>(position), SEEK_SET); }

  uint64_t Size() override {
    struct stat info;
    if (::fstat(fd_, &info) != 0) throw FileReadError();
    return static_cast<uint64_t>(info.st_size);
  }

 private:
  int fd_;
  std::shared_ptr<SandboxServices::State> state_;
  std::multimap<std::string, SandboxServices::State::Open>::iterator entry_;
};

// Hands out a prepared list in order, one entry per Next call.
class ListEnumeration final : public Services::FolderEnumeration {
 public:
  explicit ListEnumeration(std::vector<Services::FolderEntry> entries) : entries_(std::move(entries)) {}
  bool Next(Services::FolderEntry& entry) override {
    if (next_ == entries_.size()) return false;
    entry = entries_[next_++];
    return true;
  }

 private:
  std::vector<Services::FolderEntry> entries_;
  std::size_t next_ = 0;
};

}  // namespace

// "C:" followed by "\name" for each name, or "C:\" for a root; {'D', {"a", "b"}} gives "D:\a\b".
std::string SandboxServices::WindowsPath::Text() const {
  std::string text{drive, ':'};
  for (const std::string& name : names) text += "\\" + name;
  if (names.empty()) text += '\\';
  return text;
}

// Launches can start only files with these extensions, and drive C is always mapped.
SandboxServices::SandboxServices(fs::path root)
    : root_(std::move(root)), associated_{".exe", ".com", ".bat", ".cmd"}, state_(std::make_shared<State>()) {
  AddDrive('C');
}

SandboxServices::~SandboxServices() = default;

void SandboxServices::AddDrive(char letter) {
  const char drive = AsciiUpper(letter);
  // create_directories without an error_code throws when the host folder cannot be made.
  fs::create_directories(root_ / std::string(1, drive));
  drives_.insert(drive);
}

// A drive prefix other than the current drive starts at that drive's root, not at a folder
// remembered per drive. With current folder C:\work, "..\a" gives C:\a; ".." at a root stays at
// the root.
std::optional<SandboxServices::WindowsPath> SandboxServices::Parse(std::string_view path) const {
  WindowsPath parsed = current_;
  std::string_view rest = path;
  if (rest.size() >= 2 && rest[1] == ':' && IsAsciiLetter(rest[0])) {
    const char drive = AsciiUpper(rest[0]);
    if (drive != current_.drive) parsed = WindowsPath{drive, {}};
    rest.remove_prefix(2);
  }
  if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/')) {
    // Comparing data pointers means the doubled separator stands at the very start; after "C:" it
    // only names the root.
    if (rest.size() >= 2 && (rest[1] == '\\' || rest[1] == '/') && rest.data() == path.data()) {
      return std::nullopt;  // a network path
    }
    parsed.names.clear();
  }
  // A path on an unmapped drive parses to nothing, and callers treat that as absent or failed.
  if (!drives_.contains(parsed.drive)) return std::nullopt;
  std::string name;
  auto endName = [&] {
    if (name == "..") {
      if (!parsed.names.empty()) parsed.names.pop_back();
    } else if (!name.empty() && name != ".") {
      parsed.names.push_back(name);
    }
    name.clear();
  };
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    if (c == '\\' || c == '/') {
      endName();
      continue;
    }
    name += c;
    // The trail byte of a double-byte character may equal "\", so it is taken together with its
    // lead byte and never splits the name.
    if (leadBytes_(static_cast<unsigned char>(c)) && i + 1 < rest.size()) name += rest[++i];
  }
  endName();
  return parsed;
}

// Once a name has no match, or its parent is not a folder, the remaining names are used as
// spelled, since nothing exists under them to match.
fs::path SandboxServices::Host(const WindowsPath& path) const {
  fs::path host = root_ / std::string(1, path.drive);
  bool lookUp = true;
  for (const std::string& name : path.names) {
    std::string actual = name;
    std::error_code error;
    if (lookUp && fs::is_directory(host, error)) {
      lookUp = false;
      // If two host entries differ only in case, the first one the iterator yields is used.
      for (const fs::directory_entry& entry : fs::directory_iterator(host, error)) {
        const std::string entryName = entry.path().filename().string();
        if (EqualsIgnoringCase(entryName, name)) {
          actual = entryName;
          lookUp = true;
          break;
        }
      }
    } else {
      lookUp = false;
    }
    host /= actual;
  }
  return host;
}

std::optional<fs::path> SandboxServices::HostOf(std::string_view path) const {
  const std::optional<WindowsPath> parsed = Parse(path);
  if (!parsed) return std::nullopt;
  return Host(*parsed);
}

// Throws invalid_argument for a path off the mapped drives, where HostOf would give nothing.
fs::path SandboxServices::HostPath(std::string_view path) const {
  std::optional<fs::path> host = HostOf(path);
  if (!host) throw std::invalid_argument("not on a mapped drive: " + std::string(path));
  return *host;
}

// --- Registry ---

void SandboxServices::SetValue(RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                               uint32_t type, std::string_view data) {
  Hive& hive = HiveOf(root);
  const std::string id = KeyId(keyPath);
  // Creates every parent key as an empty entry, so KeyExists sees the parents and RemoveKeyTree
  // removes them: "a\b\c" makes "a" and "a\b" first.
  for (std::size_t end = id.find('\\'); end != std::string::npos; end = id.find('\\', end + 1)) {
    hive[id.substr(0, end)];
  }
  // The value is looked up by its lower-cased name, but keeps the spelling it was written with.
  hive[id].values[AsciiLowerText(valueName)] = {std::string(valueName), RegistryValue{type, std::string(data)}};
}

void SandboxServices::SetString(RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                                std::string_view text) {
  // REG_SZ data is stored with its terminating NUL.
  std::string data(text);
  data += '\0';
  SetValue(root, keyPath, valueName, registry_type::String, data);
}

std::optional<SandboxServices::RegistryValue> SandboxServices::Value(RegistryRoot root, std::string_view keyPath,
                                                                     std::string_view valueName) const {
  const Hive& hive = HiveOf(root);
  const auto key = hive.find(KeyId(keyPath));
  if (key == hive.end()) return std::nullopt;
  const auto value = key->second.values.find(AsciiLowerText(valueName));
  if (value == key->second.values.end()) return std::nullopt;
  return value->second.second;
}

bool SandboxServices::KeyExists(RegistryRoot root, std::string_view keyPath) const {
  const std::string id = KeyId(keyPath);
  // An empty id names the root itself, which always exists.
  return id.empty() || HiveOf(root).contains(id);
}

void SandboxServices::RemoveKeyTree(RegistryRoot root, std::string_view keyPath) {
  const std::string id = KeyId(keyPath);
  if (id.empty()) return;
  std::erase_if(HiveOf(root), [&](const auto& entry) {
    const std::string& key = entry.first;
    // The separator test keeps "software\foobar" when "software\foo" is removed.
    return key == id || (key.size() > id.size() && key.starts_with(id) && key[id.size()] == '\\');
  });
}

// The user's registry holds no redirected part.
std::string SandboxServices::StoredPath(const RegistryKey& key) const {
  const std::string id = KeyId(key.path);
  // Only the machine root's redirected view on 64-bit Windows moves: "Software\Foo" is stored as
  // "SOFTWARE\WOW6432Node\foo", with the tail lower-cased from the id. Every other key keeps its
  // path as given.
  const bool redirected = windows64_ && key.root == RegistryRoot::Machine && key.view == RegistryView::Redirected;
  if (!redirected || (id != "software" && !id.starts_with("software\\"))) return key.path;
  return "SOFTWARE\\WOW6432Node" + id.substr(std::string_view("software").size());
}

std::string SandboxServices::ReadRootText(RegistryRoot root, KeyAccess access, std::string_view keyPath,
                                          std::string_view valueName) {
  // A denied full-access open of the machine root reads as empty, so ReadShellFolder falls through
  // to the user root. Reads always go through the redirected view.
  if (root == RegistryRoot::Machine && access == KeyAccess::Full && machineWriteDenied_) return {};
  const std::optional<RegistryValue> value =
      Value(root, StoredPath({root, RegistryView::Redirected, keyPath}), valueName);
  if (!value) return {};
  return TextOfValue(valueName, value->type, value->data);
}

void SandboxServices::WriteMachineString(const RegistryKey& key, std::string_view valueName, std::string_view text) {
  // A key that MayWrite refuses raises here and writes nothing.
  if (!MayWrite(key)) throw FailedToSetData(valueName);
  SetString(key.root, StoredPath(key), valueName, text);
}

void SandboxServices::WriteMachineDword(const RegistryKey& key, std::string_view valueName, uint32_t value) {
  if (!MayWrite(key)) throw FailedToSetData(valueName);
  std::string data;
  // Four bytes, least significant first: 0x01020304 is stored as 04 03 02 01.
  for (int byte = 0; byte < 4; ++byte) data += static_cast<char>((value >> (8 * byte)) & 0xFF);
  SetValue(key.root, StoredPath(key), valueName, registry_type::Dword, data);
}

void SandboxServices::DeleteMachineKey(const RegistryKey& key) {
  // A refused delete is silent, and a missing key erases nothing, which keeps the rule that
  // deleting reports nothing.
  if (MayWrite(key)) RemoveKeyTree(key.root, StoredPath(key));
}

// --- Shortcuts and launches ---

void SandboxServices::CreateShellLink(std::string_view description, std::string_view shortcutPath,
                                      std::string_view targetPath) {
  // A set failure text raises before any file is touched, as a link object that cannot be created
  // would.
  if (!shellLinkFailure_.empty()) throw ServiceError(shellLinkFailure_);
  // Four CRLF-ended lines, in the exact form that ReadShortcut parses back.
  const std::string record = "[Shortcut]\r\nTarget=" + std::string(targetPath) + "\r\nDescription=" +
                             std::string(description) + "\r\nWorkingFolder=" + FolderPart(targetPath) + "\r\n";
  try {
    WriteWholeFile(shortcutPath, record);
  } catch (const ServiceError&) {
    // A shortcut that cannot be saved is silently absent.
  }
}

// Only the exact four-line form is accepted; a missing file, a last line without CRLF or extra
// lines give nothing.
std::optional<SandboxServices::Shortcut> SandboxServices::ReadShortcut(std::string_view path) {
  std::string text;
  try {
    text = ReadWholeFile(path);
  } catch (const ServiceError&) {
    return std::nullopt;
  }
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) return std::nullopt;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  auto field = [&](std::size_t index, std::string_view name) -> std::optional<std::string> {
    if (index >= lines.size() || !lines[index].starts_with(name)) return std::nullopt;
    return lines[index].substr(name.size());
  };
  const auto target = field(1, "Target=");
  const auto description = field(2, "Description=");
  const auto workingFolder = field(3, "WorkingFolder=");
  if (lines.size() != 4 || lines[0] != "[Shortcut]" || !target || !description || !workingFolder) {
    return std::nullopt;
  }
  return Shortcut{*target, *description, *workingFolder};
}

void SandboxServices::SetAssociated(std::string_view extension, bool associated) {
  if (associated) {
    // Extensions are kept lower-cased with their dot, as Startable compares them.
    associated_.insert(AsciiLowerText(extension));
  } else {
    associated_.erase(AsciiLowerText(extension));
  }
}

bool SandboxServices::Launch(const std::string& file, const std::string& parameters, int showCommand) {
  // ShellRun passes no working folder, so the launch records the folder the started program would
  // inherit. The final flag tells the two kinds of launch apart.
  launches_.push_back(LaunchRecord{file, parameters, showCommand, CurrentFolder(), Startable(file), false});
  return launches_.back().started;
}

bool SandboxServices::LaunchAsSignedInUser(const std::string& file, const std::string& parameters,
                                           const std::string& workingFolder, int showCommand) {
  launches_.push_back(LaunchRecord{file, parameters, showCommand, workingFolder, Startable(file), true});
  return launches_.back().started;
}

// For example, "C:\a\setup.EXE" is startable when ".exe" is associated and the file exists; a name
// without a dot never is.
bool SandboxServices::Startable(const std::string& file) {
  const std::string name = FileNamePart(file);
  const std::size_t dot = name.rfind('.');
  return dot != std::string::npos && associated_.contains(AsciiLowerText(name.substr(dot))) && FileExists(file);
}

void SandboxServices::PumpMessages() {
  // Counts pumps and runs the hook, so a run can be acted on between two entries or steps.
  ++pumpCount_;
  if (pumpHook_) pumpHook_();
}

// --- Folders ---

std::unique_ptr<Services::FolderEnumeration> SandboxServices::EnumerateFolder(const std::string& folder) {
  // The appended "\" makes "C:" name the drive's root, as "C:\*.*" does, rather than the current
  // folder.
  const std::optional<WindowsPath> parsed = Parse(folder + "\\");
  if (!parsed) return nullptr;
  const fs::path host = Host(*parsed);
  std::error_code error;
  if (!fs::is_directory(host, error)) return nullptr;
  std::vector<FolderEntry> entries;
  for (const fs::directory_entry& entry : fs::directory_iterator(host, error)) {
    uint32_t attributes = entry.is_directory(error) ? kDirectoryAttribute : kArchiveAttribute;
    if (IsReadOnly(entry.path())) attributes |= kReadOnlyAttribute;
    entries.push_back(FolderEntry{entry.path().filename().string(), attributes});
  }
  // Sorted ignoring case for a steady order; "." and ".." go first except at a drive root.
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return AsciiLowerText(a.name) < AsciiLowerText(b.name); });
  if (!parsed->names.empty()) {  // a drive's root has no "." and ".."
    entries.insert(entries.begin(), {FolderEntry{".", kDirectoryAttribute}, FolderEntry{"..", kDirectoryAttribute}});
  }
  return std::make_unique<ListEnumeration>(std::move(entries));
}

bool SandboxServices::FolderExists(std::string_view path) {
  const std::optional<fs::path> host = HostOf(path);
  std::error_code error;
  return host && fs::is_directory(*host, error);
}

bool SandboxServices::FileExists(std::string_view path) {
  // As on Windows, a name followed by its separator is looked into as a folder.
  if (EndsWithBackslash(path)) return false;
  const std::optional<fs::path> host = HostOf(path);
  std::error_code error;
  return host && fs::exists(*host, error) && !fs::is_directory(*host, error);
}

bool SandboxServices::CreateFolder(std::string_view path) {
  const std::optional<WindowsPath> parsed = Parse(path);
  // A drive root cannot be created. mkdir fails on an existing entry, which gives the false the
  // contract asks for.
  if (!parsed || parsed->names.empty()) return false;
  const fs::path host = Host(*parsed);
  std::error_code error;
  return fs::is_directory(host.parent_path(), error) && ::mkdir(host.c_str(), 0777) == 0;
}

bool SandboxServices::RemoveFile(std::string_view path) {
  const std::optional<fs::path> host = HostOf(path);
  std::error_code error;
  // A read-only file stays. Any open of the file also blocks removal, since no open ever shares
  // kDelete, and the running program counts as an open.
  if (!host || !fs::is_regular_file(*host, error) || IsReadOnly(*host)) return false;
  if (!state_->Admits(HostKey(*host), kDelete, 0)) return false;
  return ::unlink(host->c_str()) == 0;
}

Services::FolderRemoval SandboxServices::RemoveFolder(std::string_view path) {
  const std::optional<WindowsPath> parsed = Parse(path);
  if (!parsed) return FolderRemoval::Absent;
  if (parsed->names.empty()) return FolderRemoval::Kept;  // a root
  const fs::path host = Host(*parsed);
  // rmdir fails on a non-empty folder or on a file; what still exists is Kept, and anything else
  // is Absent.
  if (::rmdir(host.c_str()) == 0) return FolderRemoval::Removed;
  std::error_code error;
  return fs::exists(host, error) ? FolderRemoval::Kept : FolderRemoval::Absent;
}

std::vector<char> SandboxServices::DriveLetters() { return {drives_.begin(), drives_.end()}; }

std::string SandboxServices::CurrentFolder() { return current_.Text(); }

bool SandboxServices::SetCurrentFolder(std::string_view path) {
  const std::optional<WindowsPath> parsed = Parse(path);
  std::error_code error;
  // Only an existing folder becomes current, stored in its parsed form without "." or "..".
  if (!parsed || !fs::is_directory(Host(*parsed), error)) return false;
  current_ = *parsed;
  return true;
}

// --- Files ---

void SandboxServices::SetExecutable(std::string_view path) {
  // value() and HostPath both throw for a path off the mapped drives.
  executable_ = path.empty() ? std::string() : Parse(path).value().Text();
  state_->executableKey = path.empty() ? std::string() : HostKey(HostPath(path));
}

void SandboxServices::SetReadOnly(std::string_view path, bool readOnly) {
  // Read-only clears every write bit, and writable sets them all again.
  fs::permissions(HostPath(path), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  readOnly ? fs::perm_options::remove : fs::perm_options::add);
}

void SandboxServices::SetFreeSpace(std::optional<uint64_t> bytes) { state_->freeSpace = bytes; }

void SandboxServices::SetReadableBytes(std::optional<uint64_t> bytes) { state_->readableBytes = bytes; }

std::unique_ptr<File> SandboxServices::OpenForReading(std::string_view path, ReadSharing sharing) {
  const std::optional<WindowsPath> parsed = Parse(path);
  if (!parsed) throw FileOpenError(path, kPathNotFound);
  const fs::path host = Host(*parsed);
  const std::string expanded = parsed->Text();
  std::error_code error;
  if (!fs::exists(host, error)) {
    // The reasons follow Windows: a missing file in an existing folder is "file not found", and a
    // missing folder on the way is "path not found".
    throw FileOpenError(expanded, fs::is_directory(host.parent_path(), error) ? kFileNotFound : kPathNotFound);
  }
  if (fs::is_directory(host, error)) throw FileOpenError(expanded, kAccessDenied);
  const std::string key = HostKey(host);
  // ReadersOnly lets others read; ReadersAndWriters also lets them write.
  const unsigned share = sharing == ReadSharing::ReadersOnly ? kRead : kRead | kWrite;
  if (!state_->Admits(key, kRead, share)) throw FileOpenError(expanded, kSharingViolation);
  const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileOpenError(expanded, kAccessDenied);
  return std::make_unique<SandboxFile>(fd, state_, key, kRead, share);
}

std::unique_ptr<File> SandboxServices::CreateNewFile(std::string_view path) { return CreateWritable(path, true); }

std::unique_ptr<File> SandboxServices::CreateFileIfAbsent(std::string_view path) {
  return CreateWritable(path, false);
}

std::unique_ptr<File> SandboxServices::CreateWritable(std::string_view path, bool replaceExisting) {
  const std::optional<WindowsPath> parsed = Parse(path);
  if (!parsed) throw FileCreateError(path, kPathNotFound);
  const fs::path host = Host(*parsed);
  const std::string expanded = parsed->Text();
  std::error_code error;
  // No names means a drive root, which cannot be a file.
  if (parsed->names.empty() || !fs::is_directory(host.parent_path(), error)) {
    throw FileCreateError(expanded, kPathNotFound);
  }
  if (!replaceExisting && fs::exists(host, error)) throw FileCreateError(expanded, kFileExists);
  if (fs::is_directory(host, error) || IsReadOnly(host)) throw FileCreateError(expanded, kAccessDenied);
  const std::string key = HostKey(host);
  // A sharing clash raises FileInUseError rather than FileCreateError, so callers can tell it
  // apart.
  if (!state_->Admits(key, kRead | kWrite, 0)) throw FileInUseError(expanded, kSharingViolation);
  // Exclusive creation also refuses a dangling link planted under the name,
  // which the existence test above sees as nothing.
  const int fd = ::open(host.c_str(), O_RDWR | O_CREAT | (replaceExisting ? O_TRUNC : O_EXCL) | O_CLOEXEC, 0666);
  if (fd < 0) throw FileCreateError(expanded, errno == EEXIST ? kFileExists : kAccessDenied);
  return std::make_unique<SandboxFile>(fd, state_, key, kRead | kWrite, 0);
}

// Held as a program running from the file holds it: read, and shared for
// reading only.
void SandboxServices::HoldFile(std::string_view path, std::string program) {
  // Keyed by the text as passed, so ProgramsUsing finds the program only under the same spelling.
  // The new open is made before the old one for that text is dropped, and both share reading.
  held_[std::string(path)] = {OpenForReading(path, ReadSharing::ReadersOnly), std::move(program)};
}

// Dropping the entry closes its File and ends the hold.
void SandboxServices::Release(std::string_view path) { held_.erase(std::string(path)); }

// As the platform asks: an open for writing that shares everything.
bool SandboxServices::InUse(std::string_view path) {
  const std::optional<WindowsPath> parsed = Parse(path);
  if (!parsed) return false;
  const fs::path host = Host(*parsed);
  std::error_code error;
  // Any open that does not share writing makes the file in use: a held file, the running program,
  // or a file from CreateWritable, which shares nothing.
  return fs::is_regular_file(host, error) && !state_->Admits(HostKey(host), kWrite, kRead | kWrite | kDelete);
}

std::vector<std::string> SandboxServices::ProgramsUsing(std::string_view path) {
  const auto held = held_.find(path);
  // Only held files with a program name report one.
  if (held == held_.end() || held->second.second.empty()) return {};
  return {held->second.second};
}

// Made when first asked for, so a sandbox that never uses it keeps its drive as
// the test left it.
std::string SandboxServices::TemporaryFolder() {
  std::error_code error;
  fs::create_directories(HostPath(temporaryFolder_), error);
  return temporaryFolder_;
}

std::string SandboxServices::UserProgramsFolder() {
  std::error_code error;
  // A folder that cannot be made is not reported; the path is returned anyway.
  fs::create_directories(HostPath(userProgramsFolder_), error);
  return userProgramsFolder_;
}

std::string SandboxServices::Utf8Text(std::string_view ansiText) {
  std::string utf8;
  // Each byte of 0x80 or above becomes the code point of the same value, in two bytes: 0xE9 gives
  // C3 A9.
  for (const char c : ansiText) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      utf8 += static_cast<char>(0xC0 | (byte >> 6));
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return utf8;
}

std::string SandboxServices::CommandInterpreterText(std::string_view ansiText) {
  // Without a conversion set, the text stays as it is.
  return interpreterText_ ? interpreterText_(ansiText) : std::string(ansiText);
}

std::string SandboxServices::InterpreterPath(std::string_view path) {
  const auto shortName = shortNames_.find(path);
  // Paths without a recorded short name come back unchanged.
  return shortName == shortNames_.end() ? std::string(path) : shortName->second;
}

}  // namespace varnel
