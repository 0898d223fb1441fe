#pragma once
// The platform services. Every registry access, shell call, launch, folder
// operation and every creating or opening of a file goes through one Services
// object, so the install and uninstall logic never sees the platform: the stub
// hands it the Win32 implementation (win32/), native tests a sandbox
// (sandbox/). Texts are bytes in the ANSI code page; paths are Windows paths
// with "\" as separator, joined as text and never normalised.
//
// Shared rules (which root is tried first, what is raised and what is
// swallowed) are written once here; the implementations supply the small
// platform steps underneath.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "system/PathText.h"

namespace varnel {

enum class RegistryRoot { Machine, User };  // HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER

// Which of the machine's two registries a key is opened in on 64-bit Windows,
// where a 32-bit program such as this one has SOFTWARE redirected to
// SOFTWARE\WOW6432Node: its own (Redirected), or that of 64-bit programs
// (Native, KEY_WOW64_64KEY). 32-bit Windows has one registry for both.
enum class RegistryView { Redirected, Native };

// A key to write to or delete: its path below the root, the root and the view.
// A bare path names a key below the machine root, as this program sees it.
struct RegistryKey {
  template <typename Path>
    requires std::convertible_to<const Path&, std::string_view>
  RegistryKey(const Path& keyPath) : path(std::string_view(keyPath)) {}  // NOLINT: a path is a machine key
  RegistryKey(RegistryRoot keyRoot, RegistryView keyView, std::string_view keyPath)
      : root(keyRoot), view(keyView), path(keyPath) {}
  RegistryRoot root = RegistryRoot::Machine;
  RegistryView view = RegistryView::Redirected;
  std::string path;
};

// Registry value types, numbered as the platform numbers them.
namespace registry_type {
inline constexpr uint32_t String = 1;        // REG_SZ
inline constexpr uint32_t ExpandString = 2;  // REG_EXPAND_SZ
inline constexpr uint32_t Binary = 3;        // REG_BINARY
inline constexpr uint32_t Dword = 4;         // REG_DWORD
}  // namespace registry_type

// Show commands for ShellRun, numbered as the platform numbers them.
namespace show_command {
inline constexpr int Normal = 1;     // SW_SHOWNORMAL
inline constexpr int Minimized = 2;  // SW_SHOWMINIMIZED
}  // namespace show_command

// ShellRun's file and parameters each fit a buffer of this many characters
// plus a NUL; longer texts are refused rather than cut, since a cut path
// would start some other file.
inline constexpr std::size_t kShellRunTextLimit = 1024;

// An open file; closed when the object goes. Offsets are 64-bit so files of
// several GiB stream through a 32-bit process.
class File {
 public:
  virtual ~File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Up to `count` bytes from the position; fewer only at the end of the file.
  // Raises FileReadError when the platform fails the read.
  virtual std::size_t Read(void* buffer, std::size_t count) = 0;
  // All `count` bytes at the position, or raises StreamWriteError (some may
  // have been written).
  virtual void Write(const void* buffer, std::size_t count) = 0;
  // Any position is accepted; reads past the end deliver nothing, writes
  // there extend the file.
  virtual void Seek(uint64_t position) = 0;
  virtual uint64_t Size() = 0;

 protected:
  File() = default;
};

// The file from its first byte to the size it has now, into `bytes`. The room
// is made at once, so even a large file is a single allocation; on a failure
// `bytes` keeps what was read before it. Raises FileReadError.
void ReadWhole(File& file, std::vector<uint8_t>& bytes);

class Services {
 public:
  virtual ~Services() = default;
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // --- Shortcuts ---
  // Writes a shortcut to `targetPath` with the description as its comment and
  // FolderPart(targetPath) as its working folder. A shortcut that cannot be
  // saved (missing folder, no right to write) is silently absent. Raises a
  // ServiceError when the shell's link object cannot be created, and
  // InterfaceNotSupported when it lacks one of its interfaces.
  // The path is ANSI text; the implementation converts it for the save.
  virtual void CreateShellLink(std::string_view description, std::string_view shortcutPath,
                               std::string_view targetPath) = 0;

  // --- Registry ---
  // A text value, machine root first (key opened with full access, so a user
  // without write rights there falls through), then the user root, which is
  // tried only when the machine gave the empty text. Missing keys and values
  // give the empty text; raises InvalidDataType (at once, on either root) and
  // FailedToGetData. REG_EXPAND_SZ comes back unexpanded, text up to its NUL.
  std::string ReadShellFolder(std::string_view keyPath, std::string_view valueName);
  // The same, with the key opened read-only on both roots.
  std::string ReadWindowsValue(std::string_view keyPath, std::string_view valueName);
  // REG_SZ in the key, the machine's unless it names the user's root,
  // creating the key and its parents. Raises FailedToSetData when the key
  // cannot be created or the write is refused.
  virtual void WriteMachineString(const RegistryKey& key, std::string_view valueName, std::string_view text) = 0;
  // REG_DWORD, with WriteMachineString's rules.
  virtual void WriteMachineDword(const RegistryKey& key, std::string_view valueName, uint32_t value) = 0;
  // Deletes the key with everything under it, deepest first. Reports
  // nothing; a missing key is no error.
  virtual void DeleteMachineKey(const RegistryKey& key) = 0;

  // --- Launching ---
  // Starts the file with its default action, the wizard window as owner, no
  // working folder (it inherits the current folder). True when the platform
  // reports success; false otherwise and for texts over kShellRunTextLimit.
  // Raises nothing.
  bool ShellRun(std::string_view file, std::string_view parameters, int showCommand);
  // Starts the file with its default action as the signed-in user, in the
  // working folder given: the desktop shell, which runs with the user's own
  // rights, starts it, so a program started from an installer that runs as
  // administrator does not run as administrator too. Where no desktop shell
  // answers, the file is started as ShellRun starts it, but in that folder.
  // True when the shell took the request (what it then does is its own
  // business) or the plain start succeeded; false otherwise and for texts
  // over kShellRunTextLimit. Raises nothing.
  bool RunAsSignedInUser(std::string_view file, std::string_view parameters, std::string_view workingFolder,
                         int showCommand);

  // --- Folders and files ---
  // Appends folder + "\" + name for every entry except "." and ".." and except
  // entries with attribute bit 8; sub-folders, hidden and system entries are
  // listed like files. The folder is used as passed; the list is not cleared.
  // PumpMessages runs once per entry the platform returns, before the entry
  // is tested. A missing or unreadable folder adds nothing and raises nothing.
  void ListFolderFiles(std::string_view folder, std::vector<std::string>& list);
  virtual bool FolderExists(std::string_view path) = 0;
  // An existing entry that is not a folder.
  virtual bool FileExists(std::string_view path) = 0;
  // One folder whose parent exists; false on any failure (also when it exists).
  virtual bool CreateFolder(std::string_view path) = 0;
  // Every missing folder along the path; false when a creation failed.
  // Raises UnableToCreateDirectory for an empty path.
  bool ForceFolders(std::string_view path);
  virtual bool RemoveFile(std::string_view path) = 0;
  // One empty folder. Absent when nothing of that name is there (nor, then,
  // the folders along its path); Kept when something is but stays: a folder
  // that is not empty or is in use, one the user may not remove, a file.
  enum class FolderRemoval { Removed, Kept, Absent };
  virtual FolderRemoval RemoveFolder(std::string_view path) = 0;

  // The names of the folder's sub-folders, hidden ones included, in the
  // platform's order; no "." or "..". The folder is used as passed, without a
  // final "\". A missing or unreadable folder gives none. Pumps no messages:
  // the folder list asks for these while it paints.
  std::vector<std::string> SubFolderNames(std::string_view folder);
  // The letters of the machine's drives, upper case, in alphabetical order.
  virtual std::vector<char> DriveLetters() = 0;

  // The process's current folder, which launched programs inherit and
  // relative paths start from.
  virtual std::string CurrentFolder() = 0;
  virtual bool SetCurrentFolder(std::string_view path) = 0;

  // Dispatches every waiting window message, then returns; other event
  // handlers may run inside. A quit request found here is kept for the main
  // message loop, which ends the program.
  virtual void PumpMessages() = 0;
  // Milliseconds since some fixed moment; never less than the last reading.
  // It paces what a run does for the window, not what it writes.
  virtual uint64_t Milliseconds() = 0;

  // --- Path texts, with this platform's ANSI code page ---
  std::string FolderPart(std::string_view path) const;
  std::string FileNamePart(std::string_view path) const;
  bool EndsWithBackslash(std::string_view path) const;
  // Offset of the first "\"; npos when there is none.
  std::size_t FirstBackslash(std::string_view path) const;

  // --- File contents ---
  // The running executable's full path, in its long form: the path the
  // installation wrote into its log, even when the program was started
  // through a short name.
  virtual std::string ExecutablePath() = 0;
  // The running user's own folder for temporary files, with a final "\".
  virtual std::string TemporaryFolder() = 0;
  // The system's own folder (where the command interpreter lies), without a
  // final "\": programs are started from there by full path, never looked
  // up along a search path or through a file association.
  virtual std::string SystemFolder() = 0;
  // Who else may use a file while it is open for reading.
  enum class ReadSharing { ReadersAndWriters, ReadersOnly };
  // An existing file for reading. Raises FileOpenError, also when the
  // sharing asked for clashes with an open that is already there.
  virtual std::unique_ptr<File> OpenForReading(std::string_view path, ReadSharing sharing) = 0;
  // A file created anew (an existing one is replaced), read/write, not
  // shared, normal attributes. Raises FileCreateError.
  virtual std::unique_ptr<File> CreateNewFile(std::string_view path) = 0;
  // As CreateNewFile, but only when nothing of that name exists yet: raises
  // FileCreateError otherwise, so a file planted under the name beforehand is
  // never opened.
  virtual std::unique_ptr<File> CreateFileIfAbsent(std::string_view path) = 0;
  // The whole file replaced by `bytes` (the install log, the removal batch).
  // Raises FileCreateError or StreamWriteError.
  void WriteWholeFile(std::string_view path, std::string_view bytes);
  // The whole file's bytes, read while no one may write to it (a log being
  // rewritten as it is read would come back torn). Raises FileOpenError or
  // FileReadError.
  std::string ReadWholeFile(std::string_view path);

  // ANSI text as the command interpreter reads it from a batch file: in the
  // console's (OEM) code page, where the same letter may have another byte.
  virtual std::string CommandInterpreterText(std::string_view ansiText) = 0;
  // An existing file's or folder's path as a batch file can name it: the path
  // itself when the console's code page holds all of its letters; otherwise
  // the system's short name for it, made of letters the console has. The path
  // itself when the volume keeps no short names.
  virtual std::string InterpreterPath(std::string_view path) = 0;

  // --- The machine ---
  // Whether Windows is a 64-bit Windows (this 32-bit program then runs under
  // its WOW64 layer).
  virtual bool IsWindows64() = 0;
  // The running user's own folder for programs installed for that user alone
  // (%LOCALAPPDATA%\Programs), created when missing, without a final "\";
  // empty when the platform cannot say.
  virtual std::string UserProgramsFolder() = 0;

  // --- The process among others ---
  // Whether another process holds the existing file so that it could not be
  // written (a program running from it, a document open in it).
  virtual bool InUse(std::string_view path) = 0;
  // The names of the programs that hold the file, as the system's restart
  // manager knows them; none when it names none.
  virtual std::vector<std::string> ProgramsUsing(std::string_view path) = 0;
  // Claims the product for this process until it ends: false when another
  // installer or uninstaller of the same product holds it already. A claim
  // the platform cannot make is granted: it must not stop an installation.
  virtual bool ClaimProduct(std::string_view appName) = 0;
  struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
  };
  // The wall clock, in the machine's time zone.
  virtual LocalTime Now() = 0;
  // ANSI text in UTF-8, for files read on other machines than this one.
  virtual std::string Utf8Text(std::string_view ansiText) = 0;

  // --- Types of the platform steps the implementations supply ---
  enum class KeyAccess { Full, ReadOnly };
  struct FolderEntry {
    std::string name;
    uint32_t attributes = 0;  // FILE_ATTRIBUTE_* bits
  };
  class FolderEnumeration {
   public:
    virtual ~FolderEnumeration() = default;
    // The next entry, or false when there are no more.
    virtual bool Next(FolderEntry& entry) = 0;
  };

 protected:
  Services() = default;

  // Which bytes of the ANSI code page lead a double-byte character.
  virtual LeadByteTest AnsiLeadBytes() const = 0;

  // One text value under one root, the key opened with `access`: the empty
  // text when the key cannot be opened or the value is missing or empty;
  // raises like TextOfValue or FailedToGetData.
  virtual std::string ReadRootText(RegistryRoot root, KeyAccess access, std::string_view keyPath,
                                   std::string_view valueName) = 0;
  // The text of a value read as `type` and `data`: empty for no data, the
  // bytes up to the first NUL for REG_SZ and REG_EXPAND_SZ, InvalidDataType
  // for any other type.
  static std::string TextOfValue(std::string_view valueName, uint32_t type, std::string_view data);

  // ShellRun's platform call, with texts within the limit.
  virtual bool Launch(const std::string& file, const std::string& parameters, int showCommand) = 0;
  // RunAsSignedInUser's platform call, with texts within the limit.
  virtual bool LaunchAsSignedInUser(const std::string& file, const std::string& parameters,
                                    const std::string& workingFolder, int showCommand) = 0;

  // The entries of folder + "\*.*" of every kind, "." and ".." included where
  // the platform returns them; nullptr when the enumeration cannot start.
  virtual std::unique_ptr<FolderEnumeration> EnumerateFolder(const std::string& folder) = 0;

 private:
  std::string ReadMachineThenUser(KeyAccess access, std::string_view keyPath, std::string_view valueName);
};

}  // namespace varnel
