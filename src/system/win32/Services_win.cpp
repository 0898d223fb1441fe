#include "system/win32/Services_win.h"

#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>

#include "system/Errors.h"
#include "system/win32/DesktopShell_win.h"
#include "system/win32/Handles_win.h"
#include "system/win32/RestartManager_win.h"

namespace varnel {
namespace {

using win32::ComPtr;
using win32::FileHandle;
using win32::FindHandle;
using win32::RegKey;

// Largest piece handed to one ReadFile or WriteFile call.
constexpr std::size_t kIoChunk = std::size_t{1} << 30;

HKEY RootKey(RegistryRoot root) {
  return root == RegistryRoot::Machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// The access bit that opens a key in the view asked for; 32-bit Windows
// ignores it.
REGSAM ViewAccess(RegistryView view) { return view == RegistryView::Native ? KEY_WOW64_64KEY : 0; }

bool IsAnsiLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; }

// The path as `expand(path, buffer, size)` rewrites it, a call that gives the
// size it needs when the buffer is too small; the path itself when it fails.
template <typename Expand>
std::string ExpandedPath(const std::string& path, Expand expand) {
  const DWORD needed = expand(path.c_str(), nullptr, 0);
  if (needed == 0) return path;
  std::string expanded(needed, '\0');
  const DWORD length = expand(path.c_str(), expanded.data(), needed);
  if (length == 0 || length >= needed) return path;
  expanded.resize(length);
  return expanded;
}

std::string FullPath(const std::string& path) {
  return ExpandedPath(path, [](const char* in, char* out, DWORD size) { return GetFullPathNameA(in, size, out, nullptr); });
}

// Every short (8.3) name in the path spelled out.
std::string LongPath(const std::string& path) { return ExpandedPath(path, GetLongPathNameA); }

std::wstring AnsiToWide(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), length);
  return wide;
}

// Letters the code page lacks become its nearest or its default character.
std::string WideToCodePage(UINT codePage, std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

// Opens a key below a root without creating it. Read-only access falls back
// to narrower read rights when the full read right is refused.
bool OpenKey(RegistryRoot root, Services::KeyAccess access, const std::string& path, RegKey& key) {
  if (access == Services::KeyAccess::Full) {
    return RegOpenKeyExA(RootKey(root), path.c_str(), 0, KEY_ALL_ACCESS, key.Out()) == ERROR_SUCCESS;
  }
  for (const REGSAM rights : {REGSAM{KEY_READ}, REGSAM{STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS},
                              REGSAM{KEY_QUERY_VALUE}}) {
    if (RegOpenKeyExA(RootKey(root), path.c_str(), 0, rights, key.Out()) == ERROR_SUCCESS) return true;
  }
  return false;
}

// Deletes `name` below `parent` after its subkeys, last index first, in the
// view `viewAccess` opens. The key is closed before it is deleted. Failures
// are not reported.
void DeleteKeyTree(HKEY parent, const std::string& name, REGSAM viewAccess) {
  {
    RegKey key;
    if (RegOpenKeyExA(parent, name.c_str(), 0, KEY_ALL_ACCESS | viewAccess, key.Out()) == ERROR_SUCCESS) {
      DWORD count = 0;
      DWORD longest = 0;
      if (RegQueryInfoKeyA(key.Get(), nullptr, nullptr, nullptr, &count, &longest, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
        std::string child(longest + 1, '\0');
        for (DWORD index = count; index-- > 0;) {
          DWORD length = longest + 1;
          if (RegEnumKeyExA(key.Get(), index, child.data(), &length, nullptr, nullptr, nullptr, nullptr) ==
              ERROR_SUCCESS) {
            DeleteKeyTree(key.Get(), std::string(child.data(), length), viewAccess);
          }
        }
      }
    }
  }
  RegDeleteKeyExA(parent, name.c_str(), viewAccess, 0);
}

class Win32File final : public File {
 public:
  explicit Win32File(HANDLE handle) : handle_(handle) {}
  bool Valid() const { return handle_.Valid(); }

  std::size_t Read(void* buffer, std::size_t count) override {
    auto* bytes = static_cast<char*>(buffer);
    std::size_t total = 0;
    while (total < count) {
      const auto piece = static_cast<DWORD>(std::min(count - total, kIoChunk));
      DWORD got = 0;
      if (!ReadFile(handle_.Get(), bytes + total, piece, &got, nullptr)) throw FileReadError();
      if (got == 0) break;
      total += got;
    }
    return total;
  }

  void Write(const void* buffer, std::size_t count) override {
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t total = 0;
    while (total < count) {
      const auto piece = static_cast<DWORD>(std::min(count - total, kIoChunk));
      DWORD written = 0;
      if (!WriteFile(handle_.Get(), bytes + total, piece, &written, nullptr) || written == 0) {
        throw StreamWriteError();
      }
      total += written;
    }
  }

  void Seek(uint64_t position) override {
    LARGE_INTEGER offset;
    offset.QuadPart = static_cast<LONGLONG>(position);
    SetFilePointerEx(handle_.Get(), offset, nullptr, FILE_BEGIN);
  }

  uint64_t Size() override {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle_.Get(), &size)) throw FileReadError();
    return static_cast<uint64_t>(size.QuadPart);
  }

 private:
  FileHandle handle_;
};

// FindFirstFileA delivers the first entry itself; Next hands that one out
// before asking FindNextFileA.
class FindEnumeration final : public Services::FolderEnumeration {
 public:
  explicit FindEnumeration(const std::string& pattern) : handle_(FindFirstFileA(pattern.c_str(), &data_)) {}
  bool Started() const { return handle_.Valid(); }

  bool Next(Services::FolderEntry& entry) override {
    if (!firstPending_ && !FindNextFileA(handle_.Get(), &data_)) return false;
    firstPending_ = false;
    entry.name = data_.cFileName;
    entry.attributes = data_.dwFileAttributes;
    return true;
  }

 private:
  WIN32_FIND_DATAA data_{};
  FindHandle handle_;
  bool firstPending_ = true;
};

}  // namespace

std::string SystemErrorText(DWORD code) {
  char buffer[512];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                buffer, sizeof buffer, nullptr);
  while (length > 0 && (static_cast<unsigned char>(buffer[length - 1]) <= ' ' || buffer[length - 1] == '.')) {
    --length;
  }
  if (length == 0) {
    // By hand: the whole printf engine would come into the stub for this one number.
    std::string text = "System error ";
    for (int shift = 28; shift >= 0; shift -= 4) text += "0123456789ABCDEF"[(code >> shift) & 0xF];
    return text;
  }
  return std::string(buffer, length);
}

void Win32Services::CreateShellLink(std::string_view description, std::string_view shortcutPath,
                                    std::string_view targetPath) {
  ComPtr<IUnknown> object;
  const HRESULT created = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                           IID_IUnknown, object.Out());
  if (FAILED(created)) throw ServiceError(SystemErrorText(static_cast<DWORD>(created)));
  ComPtr<IShellLinkA> link;
  ComPtr<IPersistFile> file;
  if (FAILED(object->QueryInterface(IID_IShellLinkA, link.Out())) ||
      FAILED(object->QueryInterface(IID_IPersistFile, file.Out()))) {
    throw InterfaceNotSupported();
  }
  const std::string target(targetPath);
  link->SetPath(target.c_str());
  link->SetDescription(std::string(description).c_str());
  link->SetWorkingDirectory(FolderPart(target).c_str());
  file->Save(AnsiToWide(shortcutPath).c_str(), FALSE);
}

std::string Win32Services::ReadRootText(RegistryRoot root, KeyAccess access, std::string_view keyPath,
                                        std::string_view valueName) {
  RegKey key;
  if (!OpenKey(root, access, std::string(keyPath), key)) return {};
  const std::string name(valueName);
  DWORD type = REG_NONE;
  DWORD size = 0;
  if (RegQueryValueExA(key.Get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0) {
    return {};
  }
  std::string data(size, '\0');
  if (RegQueryValueExA(key.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
      ERROR_SUCCESS) {
    throw FailedToGetData(valueName);
  }
  data.resize(std::min<std::size_t>(size, data.size()));
  return TextOfValue(valueName, type, data);
}

namespace {

// One value in the key, the key and its parents created first.
void WriteValue(const RegistryKey& where, std::string_view valueName, DWORD type, const void* data, DWORD size) {
  RegKey key;
  const std::string name(valueName);
  if (RegCreateKeyExA(RootKey(where.root), where.path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS | ViewAccess(where.view), nullptr, key.Out(), nullptr) != ERROR_SUCCESS ||
      RegSetValueExA(key.Get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size) != ERROR_SUCCESS) {
    throw FailedToSetData(valueName);
  }
}

}  // namespace

void Win32Services::WriteMachineString(const RegistryKey& key, std::string_view valueName, std::string_view text) {
  const std::string data(text);  // c_str() adds the NUL that is written with the text
  WriteValue(key, valueName, REG_SZ, data.c_str(), static_cast<DWORD>(data.size() + 1));
}

void Win32Services::WriteMachineDword(const RegistryKey& key, std::string_view valueName, uint32_t value) {
  const DWORD data = value;
  WriteValue(key, valueName, REG_DWORD, &data, sizeof(data));
}

void Win32Services::DeleteMachineKey(const RegistryKey& key) {
  DeleteKeyTree(RootKey(key.root), key.path, ViewAccess(key.view));
}

bool Win32Services::IsWindows64() {
  BOOL wow64 = FALSE;
  return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

namespace {

// A known folder's path in the ANSI code page, created when missing; empty
// when the platform does not know the folder.
std::string KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  const bool found = SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path));
  const std::string folder = found ? WideToCodePage(CP_ACP, path) : std::string();
  CoTaskMemFree(path);
  return folder;
}

}  // namespace

// Windows before 7, and Wine, know no FOLDERID_UserProgramFiles; Windows
// defines it as this folder of the user's local application data.
std::string Win32Services::UserProgramsFolder() {
  std::string folder = KnownFolder(FOLDERID_UserProgramFiles);
  if (!folder.empty()) return folder;
  folder = KnownFolder(FOLDERID_LocalAppData);
  if (folder.empty()) return {};
  folder += "\\Programs";
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

bool Win32Services::Launch(const std::string& file, const std::string& parameters, int showCommand) {
  const HINSTANCE result = ShellExecuteA(owner_, nullptr, file.c_str(), parameters.c_str(), nullptr, showCommand);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

bool Win32Services::LaunchAsSignedInUser(const std::string& file, const std::string& parameters,
                                         const std::string& workingFolder, int showCommand) {
  if (win32::StartThroughDesktopShell(AnsiToWide(file), AnsiToWide(parameters), AnsiToWide(workingFolder),
                                      showCommand)) {
    return true;
  }
  const HINSTANCE result =
      ShellExecuteA(owner_, nullptr, file.c_str(), parameters.c_str(), workingFolder.c_str(), showCommand);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

std::unique_ptr<Services::FolderEnumeration> Win32Services::EnumerateFolder(const std::string& folder) {
  auto entries = std::make_unique<FindEnumeration>(folder + "\\*.*");
  if (!entries->Started()) return nullptr;
  return entries;
}

bool Win32Services::FolderExists(std::string_view path) {
  const DWORD attributes = GetFileAttributesA(std::string(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A plain path is asked for its attributes: a directory search for one name
// costs Wine a scan of the folder, which made checking each of thousands of
// installed files take longer than writing it. A path with wildcards is still
// a search, so it is true for any file that matches.
bool Win32Services::FileExists(std::string_view path) {
  if (path.find_first_of("*?") == std::string_view::npos) {
    const DWORD attributes = GetFileAttributesA(std::string(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  }
  WIN32_FIND_DATAA data;
  const FindHandle found(FindFirstFileA(std::string(path).c_str(), &data));
  return found.Valid() && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Win32Services::CreateFolder(std::string_view path) {
  return CreateDirectoryA(std::string(path).c_str(), nullptr) != FALSE;
}

bool Win32Services::RemoveFile(std::string_view path) { return DeleteFileA(std::string(path).c_str()) != FALSE; }

Services::FolderRemoval Win32Services::RemoveFolder(std::string_view path) {
  if (RemoveDirectoryA(std::string(path).c_str())) return FolderRemoval::Removed;
  const DWORD error = GetLastError();
  const bool absent = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME;
  return absent ? FolderRemoval::Absent : FolderRemoval::Kept;
}

std::vector<char> Win32Services::DriveLetters() {
  std::vector<char> letters;
  const DWORD drives = GetLogicalDrives();
  for (int bit = 0; bit < 26; ++bit)
    if (drives & (DWORD{1} << bit)) letters.push_back(static_cast<char>('A' + bit));
  return letters;
}

std::string Win32Services::CurrentFolder() {
  const DWORD needed = GetCurrentDirectoryA(0, nullptr);
  std::string folder(needed, '\0');
  const DWORD length = GetCurrentDirectoryA(needed, folder.data());
  folder.resize(length < needed ? length : 0);
  return folder;
}

bool Win32Services::SetCurrentFolder(std::string_view path) {
  return SetCurrentDirectoryA(std::string(path).c_str()) != FALSE;
}

// The tick count is read from memory the system keeps up to date: no call
// into the kernel, and under Wine none into its server.
uint64_t Win32Services::Milliseconds() { return GetTickCount64(); }

void Win32Services::PumpMessages() {
  bool quitSeen = false;
  WPARAM exitCode = 0;
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      quitSeen = true;
      exitCode = message.wParam;
      continue;
    }
    if (filter_ && filter_(message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  // Put the quit request back for the main message loop, which ends the program.
  if (quitSeen) PostQuitMessage(static_cast<int>(exitCode));
}

std::string Win32Services::ExecutablePath() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return LongPath(path);
    }
    path.resize(path.size() * 2);
  }
}

std::unique_ptr<File> Win32Services::OpenForReading(std::string_view path, ReadSharing sharing) {
  const std::string name(path);
  // Allocated before the open, so no failure can come between the open and its owner.
  std::unique_ptr<Win32File> file(new Win32File(
      CreateFileA(name.c_str(), GENERIC_READ,
                  sharing == ReadSharing::ReadersOnly ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
  if (!file->Valid()) {
    const DWORD error = GetLastError();
    throw FileOpenError(FullPath(name), SystemErrorText(error));
  }
  return file;
}

namespace {

// A file created read/write, not shared, normal attributes; `disposition`
// says what happens to one that is already there.
std::unique_ptr<File> CreateWritable(std::string_view path, DWORD disposition) {
  const std::string name(path);
  // Allocated before the open, so no failure can come between the open and its owner.
  std::unique_ptr<Win32File> file(new Win32File(
      CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr)));
  if (!file->Valid()) {
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
      throw FileInUseError(FullPath(name), SystemErrorText(error));
    throw FileCreateError(FullPath(name), SystemErrorText(error));
  }
  return file;
}

}  // namespace

std::unique_ptr<File> Win32Services::CreateNewFile(std::string_view path) { return CreateWritable(path, CREATE_ALWAYS); }

std::unique_ptr<File> Win32Services::CreateFileIfAbsent(std::string_view path) {
  return CreateWritable(path, CREATE_NEW);
}

// A mutex named after the product in the global namespace, so that another
// user's session sees it too. It is never closed: the claim lasts until the
// process ends, and ends with it however the process ends.
bool Win32Services::ClaimProduct(std::string_view appName) {
  const std::string name = "Global\\Varnel installer " + std::string(appName);
  SetLastError(ERROR_SUCCESS);
  const HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
  if (!mutex) return true;
  if (GetLastError() != ERROR_ALREADY_EXISTS) return true;
  CloseHandle(mutex);
  return false;
}

// Opening an existing file for writing, sharing everything, changes nothing
// in it and fails only where another open (or a running program's image)
// forbids writing.
bool Win32Services::InUse(std::string_view path) {
  const HANDLE file = CreateFileA(std::string(path).c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return false;
  }
  const DWORD error = GetLastError();
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

std::vector<std::string> Win32Services::ProgramsUsing(std::string_view path) {
  std::vector<std::string> names;
  for (const std::wstring& name : win32::ProgramsHoldingFile(AnsiToWide(FullPath(std::string(path)))))
    names.push_back(WideToCodePage(CP_ACP, name));
  return names;
}

Services::LocalTime Win32Services::Now() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

std::string Win32Services::Utf8Text(std::string_view ansiText) { return WideToCodePage(CP_UTF8, AnsiToWide(ansiText)); }

std::string Win32Services::SystemFolder() {
  char folder[MAX_PATH + 1];
  const UINT length = GetSystemDirectoryA(folder, sizeof(folder));
  if (length == 0 || length >= sizeof(folder)) return {};
  return std::string(folder, length);
}

std::string Win32Services::TemporaryFolder() {
  char folder[MAX_PATH + 1];
  const DWORD length = GetTempPathA(sizeof(folder), folder);
  if (length == 0 || length >= sizeof(folder)) return {};
  return std::string(folder, length);
}

// A batch file is read in the console's code page, which a new console takes
// from the OEM code page: the ANSI bytes go through UTF-16 to get there.
std::string Win32Services::CommandInterpreterText(std::string_view ansiText) {
  return WideToCodePage(CP_OEMCP, AnsiToWide(ansiText));
}

// A letter the console lacks would reach the interpreter as "?" or as a
// look-alike letter, naming no file or another one.
// Short names are made of letters the console has.
std::string Win32Services::InterpreterPath(std::string_view path) {
  const std::wstring wide = AnsiToWide(path);
  if (wide.empty()) return std::string(path);
  BOOL lossy = FALSE;
  WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                      &lossy);
  if (!lossy) return std::string(path);
  const DWORD needed = GetShortPathNameW(wide.c_str(), nullptr, 0);
  if (needed == 0) return std::string(path);
  std::wstring shortPath(needed, L'\0');
  const DWORD length = GetShortPathNameW(wide.c_str(), shortPath.data(), needed);
  if (length == 0 || length >= needed) return std::string(path);
  shortPath.resize(length);
  return WideToCodePage(CP_ACP, shortPath);
}

LeadByteTest Win32Services::AnsiLeadBytes() const { return IsAnsiLeadByte; }

}  // namespace varnel
