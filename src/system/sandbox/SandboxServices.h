#pragma once
// The platform services without Windows, for native tests: drive letters are
// folders under a host root chosen by the caller (C: is root/C), Windows paths
// are looked up without regard to letter case, both registry roots live in
// memory, shortcuts are small text records, launches are recorded, and
// PumpMessages calls a hook through which a test runs nested events.
//
// Beyond the shared promises it models what the logic runs into on Windows:
// a file created anew is not shared until it is closed, the running
// executable can be read but neither written nor deleted, read-only files
// refuse to be replaced or deleted, a user may lack write rights on the
// machine root, and a disk can fill up.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "system/Services.h"

namespace varnel {

class SandboxServices final : public Services {
 public:
  // Maps drive C: to root/C, creating that folder when it is missing.
  explicit SandboxServices(std::filesystem::path root);
  ~SandboxServices() override;

  // --- Drives and paths ---
  // Maps letter: to root/<LETTER>, creating that folder when it is missing.
  void AddDrive(char letter);
  // Where a Windows path lives on the host, resolved against the current
  // folder and, component by component, against existing names without regard
  // to case. Throws std::invalid_argument for a path on no mapped drive.
  std::filesystem::path HostPath(std::string_view path) const;

  // --- Registry (either root) ---
  struct RegistryValue {
    uint32_t type = registry_type::String;
    std::string data;  // as stored: REG_SZ text carries its NUL
  };
  // Creates the key and its parents; replaces a value of that name.
  void SetValue(RegistryRoot root, std::string_view keyPath, std::string_view valueName, uint32_t type,
                std::string_view data);
  // REG_SZ with its terminating NUL.
  void SetString(RegistryRoot root, std::string_view keyPath, std::string_view valueName, std::string_view text);
  std::optional<RegistryValue> Value(RegistryRoot root, std::string_view keyPath, std::string_view valueName) const;
  bool KeyExists(RegistryRoot root, std::string_view keyPath) const;
  void RemoveKeyTree(RegistryRoot root, std::string_view keyPath);
  // A user without write rights on the machine root: opening a machine key
  // with full access fails, so ReadShellFolder falls to the user root,
  // WriteMachineString raises and DeleteMachineKey deletes nothing.
  void SetMachineWriteDenied(bool denied) { machineWriteDenied_ = denied; }
  // A 64-bit Windows: IsWindows64 says so, and the services' own reads and
  // writes of machine keys below SOFTWARE land below SOFTWARE\WOW6432Node
  // unless opened in the native view. The accessors above take paths as
  // stored, redirection spelled out.
  void SetWindows64(bool windows64) { windows64_ = windows64; }

  // --- Shortcuts ---
  // A shortcut file is a text record: a "[Shortcut]" line, then "Target=",
  // "Description=" and "WorkingFolder=" lines, each ended by CR LF.
  struct Shortcut {
    std::string target;
    std::string description;
    std::string workingFolder;
  };
  // The record at `path`; nothing when there is no readable record.
  std::optional<Shortcut> ReadShortcut(std::string_view path);
  // A non-empty message makes CreateShellLink raise it, as when the shell's
  // link object cannot be created; the empty text ends that.
  void SetShellLinkFailure(std::string message) { shellLinkFailure_ = std::move(message); }

  // --- Launches ---
  struct LaunchRecord {
    std::string file;
    std::string parameters;
    int showCommand = 0;
    std::string currentFolder;    // the folder the program inherits, or the one it was given
    bool started = false;         // the file exists and its extension has a program
    bool asSignedInUser = false;  // RunAsSignedInUser, not ShellRun
  };
  // Every ShellRun and RunAsSignedInUser that reached the platform, in order.
  const std::vector<LaunchRecord>& Launches() const { return launches_; }
  // Extensions with a program, with their dot, any case (".exe", ".com",
  // ".bat" and ".cmd" at first).
  void SetAssociated(std::string_view extension, bool associated);

  // --- Messages ---
  // Called by every PumpMessages, to run events that arrive meanwhile.
  void SetPumpHook(std::function<void()> hook) { pumpHook_ = std::move(hook); }
  int PumpCount() const { return pumpCount_; }
  // Each reading of Milliseconds is this much later than the one before: at
  // first a second, so every reading finds the moment of the last one long past.
  void SetClockStep(uint64_t milliseconds) { clockStep_ = milliseconds; }
  // The last reading, without taking another.
  uint64_t LastMilliseconds() const { return clock_; }

  // --- Files ---
  // The running program: ExecutablePath gives it; it can be opened for
  // reading but not for writing, and not deleted. The empty text: none.
  void SetExecutable(std::string_view path);
  void SetReadOnly(std::string_view path, bool readOnly);
  // Bytes that writes may still add; writes past it raise StreamWriteError.
  // Nothing: no limit.
  void SetFreeSpace(std::optional<uint64_t> bytes);
  // How far into any file reads may reach; a read that would go past it
  // raises FileReadError, as a failing disk does. Nothing: no limit.
  void SetReadableBytes(std::optional<uint64_t> bytes);
  // The ANSI code page's lead bytes (single-byte at first).
  void SetLeadByteTest(LeadByteTest test) { leadBytes_ = test; }
  // What TemporaryFolder gives ("C:\Temp\" at first), made when asked for.
  void SetTemporaryFolder(std::string folder) { temporaryFolder_ = std::move(folder); }
  // How ANSI text becomes the command interpreter's (unchanged at first).
  void SetInterpreterText(std::function<std::string(std::string_view)> convert) {
    interpreterText_ = std::move(convert);
  }
  // A program that holds the file as another process would: the file cannot
  // be written, created anew or deleted until Release. ProgramsUsing names
  // the program (none for the empty name).
  void HoldFile(std::string_view path, std::string program);
  void Release(std::string_view path);
  // Another process's claim on the product, which ClaimProduct then refuses.
  void ClaimElsewhere(std::string appName) { claimed_.insert(std::move(appName)); }
  // The program ended: its claims end with it, and another may run.
  void EndClaims() { claimed_.clear(); }
  // What UserProgramsFolder gives, made when asked for.
  void SetUserProgramsFolder(std::string folder) { userProgramsFolder_ = std::move(folder); }
  // What Now gives.
  void SetNow(LocalTime now) { now_ = now; }
  // The short name InterpreterPath gives for a path (the path itself at first).
  void SetShortName(std::string path, std::string shortName) { shortNames_[std::move(path)] = std::move(shortName); }

  // --- Services ---
  void CreateShellLink(std::string_view description, std::string_view shortcutPath,
                       std::string_view targetPath) override;
  void WriteMachineString(const RegistryKey& key, std::string_view valueName, std::string_view text) override;
  void WriteMachineDword(const RegistryKey& key, std::string_view valueName, uint32_t value) override;
  void DeleteMachineKey(const RegistryKey& key) override;
  bool FolderExists(std::string_view path) override;
  bool FileExists(std::string_view path) override;
  bool CreateFolder(std::string_view path) override;
  bool RemoveFile(std::string_view path) override;
  FolderRemoval RemoveFolder(std::string_view path) override;
  std::vector<char> DriveLetters() override;
  std::string CurrentFolder() override;
  bool SetCurrentFolder(std::string_view path) override;
  void PumpMessages() override;
  uint64_t Milliseconds() override { return clock_ += clockStep_; }
  std::string ExecutablePath() override { return executable_; }
  std::unique_ptr<File> OpenForReading(std::string_view path, ReadSharing sharing) override;
  std::unique_ptr<File> CreateNewFile(std::string_view path) override;
  std::unique_ptr<File> CreateFileIfAbsent(std::string_view path) override;
  std::string TemporaryFolder() override;
  std::string SystemFolder() override { return "C:\\Windows\\system32"; }
  bool IsWindows64() override { return windows64_; }
  std::string UserProgramsFolder() override;
  bool ClaimProduct(std::string_view appName) override { return claimed_.insert(std::string(appName)).second; }
  bool InUse(std::string_view path) override;
  std::vector<std::string> ProgramsUsing(std::string_view path) override;
  LocalTime Now() override { return now_; }
  // The sandbox's ANSI code page is taken for Latin-1, a part of Windows-1252.
  std::string Utf8Text(std::string_view ansiText) override;
  std::string CommandInterpreterText(std::string_view ansiText) override;
  std::string InterpreterPath(std::string_view path) override;

  // A drive letter and the names below its root, "." and ".." resolved.
  struct WindowsPath {
    char drive = 'C';
    std::vector<std::string> names;
    std::string Text() const;  // "C:\a\b"; "C:\" for the root
  };
  // Shared with the open files, which may outlive the services.
  struct State;

 protected:
  LeadByteTest AnsiLeadBytes() const override { return leadBytes_; }
  std::string ReadRootText(RegistryRoot root, KeyAccess access, std::string_view keyPath,
                           std::string_view valueName) override;
  bool Launch(const std::string& file, const std::string& parameters, int showCommand) override;
  bool LaunchAsSignedInUser(const std::string& file, const std::string& parameters, const std::string& workingFolder,
                            int showCommand) override;
  std::unique_ptr<FolderEnumeration> EnumerateFolder(const std::string& folder) override;

 private:
  struct Key {
    std::map<std::string, std::pair<std::string, RegistryValue>> values;  // by lower-case name
  };
  using Hive = std::map<std::string, Key>;  // by lower-case key path

  std::optional<WindowsPath> Parse(std::string_view path) const;
  std::filesystem::path Host(const WindowsPath& path) const;
  std::optional<std::filesystem::path> HostOf(std::string_view path) const;
  std::unique_ptr<File> CreateWritable(std::string_view path, bool replaceExisting);
  // The file exists and its extension has a program.
  bool Startable(const std::string& file);
  // The key's path as stored, after the redirection a 64-bit Windows applies.
  std::string StoredPath(const RegistryKey& key) const;
  // Whether the services may write to the key's root.
  bool MayWrite(const RegistryKey& key) const { return key.root == RegistryRoot::User || !machineWriteDenied_; }
  Hive& HiveOf(RegistryRoot root) { return root == RegistryRoot::Machine ? machine_ : user_; }
  const Hive& HiveOf(RegistryRoot root) const { return root == RegistryRoot::Machine ? machine_ : user_; }

  std::filesystem::path root_;
  std::set<char> drives_;
  WindowsPath current_;
  Hive machine_;
  Hive user_;
  bool machineWriteDenied_ = false;
  bool windows64_ = false;
  std::string userProgramsFolder_ = "C:\\Users\\Sandbox\\AppData\\Local\\Programs";
  std::string shellLinkFailure_;
  std::vector<LaunchRecord> launches_;
  std::set<std::string> associated_;
  std::function<void()> pumpHook_;
  int pumpCount_ = 0;
  uint64_t clock_ = 0;
  uint64_t clockStep_ = 1000;
  std::string executable_;
  LeadByteTest leadBytes_ = SingleByteCodePage;
  std::string temporaryFolder_ = "C:\\Temp\\";
  std::function<std::string(std::string_view)> interpreterText_;
  std::map<std::string, std::string, std::less<>> shortNames_;
  std::set<std::string> claimed_;
  std::map<std::string, std::pair<std::unique_ptr<File>, std::string>, std::less<>> held_;
  LocalTime now_{2026, 12, 13, 9, 30, 15, 250};
  std::shared_ptr<State> state_;
};

}  // namespace varnel
