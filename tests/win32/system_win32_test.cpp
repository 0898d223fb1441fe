// What only the real platform shows: shortcut files that other readers
// understand, launches through the shell, and the message queue. The shared
// promises are checked by the contract suite, which runs here too.

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "contract/ServicesBench.h"
#include "system/Errors.h"
#include "system/win32/Services_win.h"

namespace varnel {
namespace {

using contract::MakeServicesBench;
using contract::ServicesBench;

class Win32ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bench_ = MakeServicesBench(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }

  Services& svc() { return bench_->services(); }
  std::string In(std::string_view name) const { return bench_->Folder() + "\\" + std::string(name); }

  std::unique_ptr<ServicesBench> bench_;
};

// The host's path of a file in the prefix, for programs that run outside Wine.
std::string UnixPath(const std::string& windowsPath) {
  using UnixFileName = char*(CDECL*)(const WCHAR*);
  const auto unixFileName = reinterpret_cast<UnixFileName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32"), "wine_get_unix_file_name")));
  if (unixFileName == nullptr) return {};
  const std::wstring wide(windowsPath.begin(), windowsPath.end());
  char* name = unixFileName(wide.c_str());
  if (name == nullptr) return {};
  std::string path(name);
  HeapFree(GetProcessHeap(), 0, name);
  return path;
}

bool WaitForFile(const std::string& path, DWORD milliseconds) {
  for (DWORD waited = 0; waited < milliseconds; waited += 50) {
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    Sleep(50);
  }
  return false;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// --- Shortcut files: a .lnk that the shell and other readers do not understand ---

TEST_F(Win32ServicesTest, ShortcutReadsBackThroughShellLink) {
  svc().WriteWholeFile(In("Product.exe"), "MZ");
  svc().CreateShellLink("Product 2.1", In("Product.lnk"), In("Product.exe"));
  const auto fields = bench_->ReadShortcut(In("Product.lnk"));
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->target, In("Product.exe"));
  EXPECT_EQ(fields->description, "Product 2.1");
  EXPECT_EQ(fields->workingFolder, bench_->Folder() + "\\");
}

// lnkinfo (liblnk-utils) is a host program; Wine starts it but cannot wait for
// it, so a shell script reports the end through a status file.
TEST_F(Win32ServicesTest, ShortcutParsesWithLnkinfo) {
  svc().WriteWholeFile(In("Product.exe"), "MZ");
  svc().CreateShellLink("Product 2.1", In("Product.lnk"), In("Product.exe"));
  ASSERT_TRUE(svc().FileExists(In("Product.lnk")));

  const std::string script = UnixPath(In("lnkinfo.sh"));
  ASSERT_FALSE(script.empty()) << "not running under Wine";
  svc().WriteWholeFile(In("lnkinfo.sh"), "lnkinfo '" + UnixPath(In("Product.lnk")) + "' > '" +
                                             UnixPath(In("lnkinfo.txt")) + "' 2>&1\necho $? > '" +
                                             UnixPath(In("status.tmp")) + "'\nmv '" + UnixPath(In("status.tmp")) +
                                             "' '" + UnixPath(In("status.txt")) + "'\n");
  std::string commandLine = "/bin/sh " + script;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessA("/bin/sh", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                             &process));
  if (process.hProcess != nullptr) CloseHandle(process.hProcess);
  if (process.hThread != nullptr) CloseHandle(process.hThread);
  ASSERT_TRUE(WaitForFile(In("status.txt"), 30000)) << "lnkinfo did not finish";

  const std::string output = FileText(In("lnkinfo.txt"));
  EXPECT_EQ(FileText(In("status.txt")), "0\n") << output;
  EXPECT_NE(output.find("Description\t\t\t: Product 2.1\n"), std::string::npos) << output;
  EXPECT_NE(output.find("Working directory\t\t: " + bench_->Folder() + "\\\n"), std::string::npos) << output;
  EXPECT_NE(output.find("Local path\t\t\t: " + In("Product.exe") + "\n"), std::string::npos) << output;
}

// --- Launching: a missing association reported as success, or nothing started ---

TEST_F(Win32ServicesTest, ShellRunOfFileWithoutProgramIsFalse) {
  svc().WriteWholeFile(In("data.varnel-no-program"), "x");
  EXPECT_FALSE(svc().ShellRun(In("data.varnel-no-program"), "", show_command::Normal));
}

// The command interpreter may hold its files a moment longer, and a file
// deleted while open stays until it is closed: retry until the folder goes.
void RemoveWhenReleased(Services& services, const std::string& folder, const std::vector<std::string>& names) {
  for (int tries = 0; tries < 200; ++tries) {
    for (const std::string& name : names) {
      services.RemoveFile(folder + "\\" + name);
      services.RemoveFolder(folder + "\\" + name);
    }
    if (services.RemoveFolder(folder) == Services::FolderRemoval::Removed) break;
    Sleep(50);
  }
}

TEST_F(Win32ServicesTest, ShellRunStartsBatchFile) {
  svc().WriteWholeFile(In("make-marker.bat"), "@echo started> \"" + In("marker.txt") + "\"\r\n");
  EXPECT_TRUE(svc().ShellRun(In("make-marker.bat"), "", show_command::Minimized));
  ASSERT_TRUE(WaitForFile(In("marker.txt"), 30000)) << "the batch file did not run";
  RemoveWhenReleased(svc(), bench_->Folder(), {"marker.txt", "make-marker.bat"});
}

// The calling thread without COM while it lives, as the test binary's
// apartment is entered once for all tests.
class WithoutCom {
 public:
  WithoutCom() { CoUninitialize(); }
  ~WithoutCom() { CoInitialize(nullptr); }
  WithoutCom(const WithoutCom&) = delete;
  WithoutCom& operator=(const WithoutCom&) = delete;
};

// Starts a batch file through RunAsSignedInUser in folder\work; what the
// batch file noted as its current folder, or "not started".
std::string FolderOfStartedProgram(Services& services, const std::string& folder) {
  const std::string note = folder + "\\where.txt", draft = folder + "\\where.tmp";
  services.CreateFolder(folder + "\\work");
  services.WriteWholeFile(folder + "\\where.bat",
                          "@cd> \"" + draft + "\"\r\n@move \"" + draft + "\" \"" + note + "\" >nul\r\n");
  std::string noted = "not started";
  if (services.RunAsSignedInUser(folder + "\\where.bat", "", folder + "\\work", show_command::Minimized) &&
      WaitForFile(note, 30000)) {
    noted = FileText(note);
  }
  RemoveWhenReleased(services, folder, {"where.txt", "where.tmp", "where.bat", "work"});
  return noted;
}

// Catches: Run Program starting nothing through the desktop shell, or the
// program started in the folder it would inherit instead of the one given.
TEST_F(Win32ServicesTest, RunAsSignedInUserStartsInTheFolderGiven) {
  EXPECT_EQ(FolderOfStartedProgram(svc(), bench_->Folder()), In("work") + "\r\n");
}

// Catches: Run Program starting nothing where no desktop shell answers
// (here: no COM on the thread, which the shell's objects need).
TEST_F(Win32ServicesTest, RunAsSignedInUserStartsWithoutADesktopShell) {
  const WithoutCom withoutCom;
  EXPECT_EQ(FolderOfStartedProgram(svc(), bench_->Folder()), In("work") + "\r\n");
}


// --- Message pumping: messages left waiting, or the quit request swallowed ---

class CountingWindow {
 public:
  CountingWindow() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "VarnelTestsCounter";
    RegisterClassA(&windowClass);
    window_ = CreateWindowExA(0, "VarnelTestsCounter", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  }
  ~CountingWindow() { DestroyWindow(window_); }
  void Post() { PostMessageA(window_, kCounted, 0, 0); }
  static int received;

 private:
  static constexpr UINT kCounted = WM_APP + 1;
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kCounted) {
      ++received;
      return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }
  HWND window_;
};
int CountingWindow::received = 0;

// Catches: 64-bit Windows not told from 32-bit (a 64-bit product stopped
// where it runs, or installed where it cannot), or no folder of the user's
// own for a product installed for one user.
TEST_F(Win32ServicesTest, TellsTheWindowsAndTheUsersProgramsFolder) {
  // Windows gives a 32-bit program on 64-bit Windows the real processor's name here.
  EXPECT_EQ(svc().IsWindows64(), GetEnvironmentVariableA("PROCESSOR_ARCHITEW6432", nullptr, 0) != 0);
  const std::string folder = svc().UserProgramsFolder();
  char localAppData[MAX_PATH] = {};
  ASSERT_NE(GetEnvironmentVariableA("LOCALAPPDATA", localAppData, MAX_PATH), 0u);
  EXPECT_EQ(folder, std::string(localAppData) + "\\Programs");
  EXPECT_TRUE(svc().FolderExists(folder));
}

TEST_F(Win32ServicesTest, PumpMessagesDispatchesEveryWaitingMessage) {
  CountingWindow window;
  CountingWindow::received = 0;
  window.Post();
  window.Post();
  svc().PumpMessages();
  EXPECT_EQ(CountingWindow::received, 2);
}

TEST_F(Win32ServicesTest, PumpMessagesKeepsQuitRequestForMainLoop) {
  CountingWindow window;
  CountingWindow::received = 0;
  PostQuitMessage(7);
  window.Post();
  svc().PumpMessages();
  EXPECT_EQ(CountingWindow::received, 1);
  MSG message;
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(message.wParam, 7u);
}

TEST_F(Win32ServicesTest, ListFolderFilesPumpsOnlyWhileListing) {
  CountingWindow window;
  CountingWindow::received = 0;
  std::vector<std::string> list;
  window.Post();
  svc().ListFolderFiles(In("missing"), list);
  EXPECT_EQ(CountingWindow::received, 0);
  svc().ListFolderFiles(bench_->Folder(), list);  // "." and ".." at least
  EXPECT_EQ(CountingWindow::received, 1);
}

// Catches: a log read while another program is still writing it, which
// could come back torn; the executable itself must stay readable whatever
// else holds it open.
TEST_F(Win32ServicesTest, WholeFileReadRefusesAFileOpenForWriting) {
  const std::string path = In("held.ilg");
  svc().WriteWholeFile(path, "C:\\a\r\n");
  HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_THROW(svc().ReadWholeFile(path), FileOpenError);
  EXPECT_NO_THROW(svc().OpenForReading(path, Services::ReadSharing::ReadersAndWriters));
  CloseHandle(writer);
  EXPECT_EQ(svc().ReadWholeFile(path), "C:\\a\r\n");
  svc().RemoveFile(path);
}

// --- Batch text: letters left in the ANSI code page, or batch syntax touched ---

// Wine's default English locale pairs ANSI code page 1252 with OEM code page
// 437, where "\xE9" (e acute in 1252) is "\x82"; 850, the Western European
// OEM page, has it at the same byte. A batch file keeping the 1252 byte would
// show the command interpreter another letter and name another file.
// Catches: text handed to the interpreter unconverted, converted the wrong
// way round, or with batch syntax and plain letters around it changed.
TEST_F(Win32ServicesTest, CommandInterpreterTextIsInTheOemCodePage) {
  ASSERT_EQ(GetACP(), 1252u);
  ASSERT_TRUE(GetOEMCP() == 437u || GetOEMCP() == 850u) << GetOEMCP();
  const struct {
    std::string ansi;
    std::string oem;
  } cases[] = {
      {"\xE9", "\x82"},
      {"%", "%"},
      {"del \"C:\\Caf\xE9\\%1.exe\"\r\n", "del \"C:\\Caf\x82\\%1.exe\"\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(svc().CommandInterpreterText(c.ansi), c.oem) << c.ansi;
}

// The console's page 437 or 850 has no "\x99" (the trade mark sign in 1252):
// a batch naming that folder as it is would read "?" there. Catches: such a
// path passed on as it is, a short name that is not the same folder, or a
// path the console can read replaced all the same.
TEST_F(Win32ServicesTest, InterpreterPathNamesByShortNameWhatTheConsoleCannotRead) {
  const std::string readable = In("Caf\xE9"), unreadable = In("Acme\x99 Tool");
  ASSERT_TRUE(svc().CreateFolder(readable));
  ASSERT_TRUE(svc().CreateFolder(unreadable));
  EXPECT_EQ(svc().InterpreterPath(readable), readable);

  const std::string shortPath = svc().InterpreterPath(unreadable);
  EXPECT_NE(shortPath, unreadable);
  EXPECT_EQ(svc().CommandInterpreterText(shortPath).find('?'), std::string::npos) << shortPath;
  svc().WriteWholeFile(shortPath + "\\through-short-name.txt", "same folder");
  EXPECT_EQ(svc().ReadWholeFile(unreadable + "\\through-short-name.txt"), "same folder");

  svc().RemoveFile(unreadable + "\\through-short-name.txt");
  svc().RemoveFolder(unreadable);
  svc().RemoveFolder(readable);
}

}  // namespace
}  // namespace varnel

