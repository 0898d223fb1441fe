/*
 * Builds the composite Services operations on its platform calls. Registry text reads fall back
 * from the machine root to the user root, and launches refuse texts over kShellRunTextLimit.
 * Folder listings filter the enumeration's entries, and path splitting uses the ANSI lead-byte
 * test. ForceFolders creates parents first by recursion. ReadWhole fills a buffer from a File
 * until its size or the end.
 */
#include "system/Services.h"

#include "system/Errors.h"

namespace varnel {

namespace {
// Attribute bit of a volume-label entry, which a folder listing leaves out.
constexpr uint32_t kVolumeLabelAttribute = 8;
constexpr uint32_t kDirectoryAttribute = 16;
}  // namespace

std::string Services::ReadShellFolder(std::string_view keyPath, std::string_view valueName) {
  return ReadMachineThenUser(KeyAccess::Full, keyPath, valueName);
}

std::string Services::ReadWindowsValue(std::string_view keyPath, std::string_view valueName) {
  return ReadMachineThenUser(KeyAccess::ReadOnly, keyPath, valueName);
}

std::string Services::ReadMachineThenUser(KeyAccess access, std::string_view keyPath,
                                          std::string_view valueName) {
  // An empty machine text, for whatever reason, sends the read on to the user root.
  std::string text = ReadRootText(RegistryRoot::Machine, access, keyPath, valueName);
  if (text.empty()) text = ReadRootText(RegistryRoot::User, access, keyPath, valueName);
  return text;
}

std::string Services::TextOfValue(std::string_view valueName, uint32_t type, std::string_view data) {
  // Empty data gives empty text before the type is checked, so an empty value of any type raises
  // nothing.
  if (data.empty()) return {};
  if (type != registry_type::String && type != registry_type::ExpandString) {
    throw InvalidDataType(valueName);
  }
  // The text stops at the first NUL, dropping the terminator and anything stored after it.
  return std::string(data.substr(0, data.find('\0')));
}

bool Services::ShellRun(std::string_view file, std::string_view parameters, int showCommand) {
  // Too long a text refuses the launch with false rather than raising.
  if (file.size() > kShellRunTextLimit || parameters.size() > kShellRunTextLimit) return false;
  return Launch(std::string(file), std::string(parameters), showCommand);
}

bool Services::RunAsSignedInUser(std::string_view file, std::string_view parameters, std::string_view workingFolder,
                                 int showCommand) {
  for (const std::string_view text : {file, parameters, workingFolder})
    if (text.size() > kShellRunTextLimit) return false;
  return LaunchAsSignedInUser(std::string(file), std::string(parameters), std::string(workingFolder), showCommand);
}

void Services::ListFolderFiles(std::string_view folder, std::vector<std::string>& list) {
  const std::string base(folder);
  const std::unique_ptr<FolderEnumeration> entries = EnumerateFolder(base);
  if (!entries) return;
  FolderEntry entry;
  while (entries->Next(entry)) {
    PumpMessages();
    // Folders are kept alongside files; only volume labels and the two dot entries are dropped.
    if ((entry.attributes & kVolumeLabelAttribute) != 0 || entry.name == "." || entry.name == "..") {
      continue;
    }
    list.push_back(base + "\\" + entry.name);
  }
}

std::vector<std::string> Services::SubFolderNames(std::string_view folder) {
  std::vector<std::string> names;
  const std::unique_ptr<FolderEnumeration> entries = EnumerateFolder(std::string(folder));
  if (!entries) return names;
  FolderEntry entry;
  while (entries->Next(entry)) {
    if ((entry.attributes & kDirectoryAttribute) != 0 && entry.name != "." && entry.name != "..") {
      names.push_back(entry.name);
    }
  }
  return names;
}

bool Services::ForceFolders(std::string_view path) {
  if (path.empty()) throw UnableToCreateDirectory();
  if (EndsWithBackslash(path)) path.remove_suffix(1);
  const std::string parent = FolderPart(path);
  // Short paths such as "C:" and existing folders need nothing, and a parent equal to the path
  // ends the recursion. "C:\A\B" recurses to "C:\A\", then to "C:\", which strips to "C:", so
  // "C:\A" is created before "C:\A\B".
  if (path.size() < 3 || FolderExists(path) || parent == path) return true;
  return ForceFolders(parent) && CreateFolder(path);
}

std::string Services::FolderPart(std::string_view path) const {
  return varnel::FolderPart(path, AnsiLeadBytes());
}

std::string Services::FileNamePart(std::string_view path) const {
  return varnel::FileNamePart(path, AnsiLeadBytes());
}

bool Services::EndsWithBackslash(std::string_view path) const {
  return varnel::EndsWithBackslash(path, AnsiLeadBytes());
}

std::size_t Services::FirstBackslash(std::string_view path) const {
  return varnel::FirstBackslash(path, AnsiLeadBytes());
}

void Services::WriteWholeFile(std::string_view path, std::string_view bytes) {
  CreateNewFile(path)->Write(bytes.data(), bytes.size());
}

std::string Services::ReadWholeFile(std::string_view path) {
  std::vector<uint8_t> bytes;
  ReadWhole(*OpenForReading(path, ReadSharing::ReadersOnly), bytes);
  return std::string(bytes.begin(), bytes.end());
}

void ReadWhole(File& file, std::vector<uint8_t>& bytes) {
  bytes.clear();
  file.Seek(0);
  // The buffer is sized once from the file's reported size; a file that grows meanwhile is read
  // only that far.
  bytes.resize(static_cast<std::size_t>(file.Size()));
  std::size_t filled = 0;
  try {
    while (filled < bytes.size()) {
      const std::size_t got = file.Read(bytes.data() + filled, bytes.size() - filled);
      // A zero read means the end came early; the buffer is then cut to what arrived.
      if (got == 0) break;
      filled += got;
    }
  } catch (...) {
    bytes.resize(filled);
    throw;
  }
  bytes.resize(filled);
}

}  // namespace varnel
