#pragma once
// The platform services on Win32: the registry, the shell's link objects,
// ShellExecuteA and the desktop shell's own launch, the file and find
// functions and the message queue. The program initialises COM
// (CoInitialize) on its GUI thread before it makes shortcuts or launches.

#include <windows.h>

#include <functional>
#include <utility>

#include "system/Services.h"

namespace varnel {

class Win32Services final : public Services {
 public:
  Win32Services() = default;

  // The owner window of launched programs' error boxes: the wizard window
  // once it exists; null until then.
  void SetOwnerWindow(HWND owner) { owner_ = owner; }
  // Offered every message PumpMessages takes before it is dispatched, as
  // the program's main loop offers its own; true keeps it from dispatch.
  void SetMessageFilter(std::function<bool(const MSG&)> filter) { filter_ = std::move(filter); }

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
  uint64_t Milliseconds() override;
  std::string ExecutablePath() override;
  std::unique_ptr<File> OpenForReading(std::string_view path, ReadSharing sharing) override;
  std::unique_ptr<File> CreateNewFile(std::string_view path) override;
  std::unique_ptr<File> CreateFileIfAbsent(std::string_view path) override;
  std::string TemporaryFolder() override;
  std::string SystemFolder() override;
  bool IsWindows64() override;
  std::string UserProgramsFolder() override;
  bool ClaimProduct(std::string_view appName) override;
  bool InUse(std::string_view path) override;
  std::vector<std::string> ProgramsUsing(std::string_view path) override;
  LocalTime Now() override;
  std::string Utf8Text(std::string_view ansiText) override;
  std::string CommandInterpreterText(std::string_view ansiText) override;
  std::string InterpreterPath(std::string_view path) override;

 protected:
  LeadByteTest AnsiLeadBytes() const override;
  std::string ReadRootText(RegistryRoot root, KeyAccess access, std::string_view keyPath,
                           std::string_view valueName) override;
  bool Launch(const std::string& file, const std::string& parameters, int showCommand) override;
  bool LaunchAsSignedInUser(const std::string& file, const std::string& parameters, const std::string& workingFolder,
                            int showCommand) override;
  std::unique_ptr<FolderEnumeration> EnumerateFolder(const std::string& folder) override;

 private:
  HWND owner_ = nullptr;
  std::function<bool(const MSG&)> filter_;
};

// The system's text for an error code (GetLastError or an HRESULT), without
// its trailing full stop and line break, as error messages quote it.
std::string SystemErrorText(DWORD code);

}  // namespace varnel
