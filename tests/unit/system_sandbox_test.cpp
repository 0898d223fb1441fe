// What the sandbox adds for the logic's tests, beyond the contract suite:
// drive mapping, its records of shortcuts and launches, the pump hook, and the
// Windows conditions it can stage (no write rights on the machine root, a
// running executable, read-only files, a full disk, a double-byte code page).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "system/Errors.h"
#include "system/sandbox/SandboxServices.h"
#include "unit/system_sandbox_root.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh host root from MakeSandboxRoot. root_ is declared before sandbox_ so it
// is initialised first, and the root is removed after the test.
class SandboxTest : public ::testing::Test {
 protected:
  SandboxTest() : root_(MakeSandboxRoot()), sandbox_(root_) {}
  ~SandboxTest() override { fs::remove_all(root_); }

  fs::path root_;
  SandboxServices sandbox_;
};

// kWindows is also the prefix of the uninstall key built in the write-denial test.
constexpr const char* kShellFolders = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kWindows = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

// --- Drives and paths: files landing outside the root, case mattering ---

TEST_F(SandboxTest, DrivesAreFoldersUnderTheRoot) {
  // A drive letter maps to a folder named by that letter under the root. D: is unknown, so
  // HostPath throws for it until AddDrive, which takes a lowercase letter, creates root/D.
  EXPECT_EQ(sandbox_.HostPath("C:\\Program Files\\App"), root_ / "C" / "Program Files" / "App");
  EXPECT_FALSE(sandbox_.FolderExists("D:\\"));
  EXPECT_THROW(sandbox_.HostPath("D:\\x"), std::invalid_argument);
  sandbox_.AddDrive('d');
  EXPECT_TRUE(sandbox_.FolderExists("D:\\"));
  EXPECT_TRUE(fs::is_directory(root_ / "D"));
}

TEST_F(SandboxTest, PathsAreLookedUpWithoutRegardToCase) {
  ASSERT_TRUE(sandbox_.ForceFolders("C:\\Program Files\\App"));
  // Written with a different case, the path still lands in the folders created first. The new file
  // keeps the spelling given here ("Read Me.TXT"), which HostPath returns for any case of the
  // lookup.
  sandbox_.WriteWholeFile("c:\\PROGRAM FILES\\app\\Read Me.TXT", "x");
  EXPECT_TRUE(sandbox_.FileExists("C:\\program files\\APP\\read me.txt"));
  EXPECT_EQ(sandbox_.HostPath("c:\\program files\\app\\READ ME.txt"),
            root_ / "C" / "Program Files" / "App" / "Read Me.TXT");
  // A second CreateFolder that differs only in case returns false, and the drive folder still
  // holds a single entry.
  EXPECT_FALSE(sandbox_.CreateFolder("C:\\PROGRAM FILES"));  // the same folder
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "C"), fs::directory_iterator()), 1);
}

// UNC paths and unmapped drives fail without a crash: queries return false and creation throws
// FileCreateError. Removing a drive root reports Kept.
TEST_F(SandboxTest, PathsOffAnyDriveFailQuietly) {
  EXPECT_FALSE(sandbox_.FileExists("\\\\server\\share\\f.txt"));
  EXPECT_FALSE(sandbox_.CreateFolder("Q:\\x"));
  EXPECT_THROW(sandbox_.CreateNewFile("Q:\\x"), FileCreateError);
  EXPECT_EQ(sandbox_.RemoveFolder("C:\\"), Services::FolderRemoval::Kept);
}

TEST_F(SandboxTest, DotsAndDoubledSeparatorsResolve) {
  ASSERT_TRUE(sandbox_.ForceFolders("C:\\a\\b"));
  sandbox_.WriteWholeFile("C:\\a\\b\\f.txt", "x");
  // "." and ".." and the doubled separator resolve: a\.\b\..\b\\f.txt becomes a\b\f.txt.
  EXPECT_TRUE(sandbox_.FileExists("C:\\a\\.\\b\\..\\b\\\\f.txt"));
}

// --- Registry: a user without write rights on the machine root ---

TEST_F(SandboxTest, UserWithoutMachineWriteRightsReadsShellFoldersFromUserRoot) {
  // The same value is set under both roots with different data, so the result shows which root was
  // read.
  sandbox_.SetString(RegistryRoot::Machine, kShellFolders, "Common Programs", "C:\\All\\Programs");
  sandbox_.SetString(RegistryRoot::User, kShellFolders, "Common Programs", "C:\\Me\\Programs");
  sandbox_.SetString(RegistryRoot::Machine, kWindows, "ProgramFilesDir", "C:\\Program Files");
  // With machine writes denied, shell folders come from the user root. ReadWindowsValue still
  // reads the machine value, which exists only there.
  sandbox_.SetMachineWriteDenied(true);
  EXPECT_EQ(sandbox_.ReadShellFolder(kShellFolders, "Common Programs"), "C:\\Me\\Programs");
  EXPECT_EQ(sandbox_.ReadWindowsValue(kWindows, "ProgramFilesDir"), "C:\\Program Files");
  sandbox_.SetMachineWriteDenied(false);
  EXPECT_EQ(sandbox_.ReadShellFolder(kShellFolders, "Common Programs"), "C:\\All\\Programs");
}

TEST_F(SandboxTest, UserWithoutMachineWriteRightsCannotWriteOrDelete) {
  const std::string key = std::string(kWindows) + "\\Uninstall\\Product";
  // The key is written before denial is switched on, so the later delete has a key it could
  // remove.
  sandbox_.WriteMachineString(key, "DisplayName", "Product");
  sandbox_.SetMachineWriteDenied(true);
  try {
    // The denied write throws FailedToSetData, whose message names the value. The denied delete
    // fails silently, leaving the key in place.
    sandbox_.WriteMachineString(key, "UninstallString", "x");
    ADD_FAILURE() << "no error raised";
  } catch (const FailedToSetData& error) {
    EXPECT_STREQ(error.what(), "Failed to set data for 'UninstallString'");
  }
  sandbox_.DeleteMachineKey(key);
  EXPECT_TRUE(sandbox_.KeyExists(RegistryRoot::Machine, key));
}

TEST_F(SandboxTest, RegistryNamesIgnoreCaseAndKeepTheirSpelling) {
  // Only Software\Vendor is written, yet its parent Software exists too. Deleting Vendor leaves
  // that parent behind.
  sandbox_.SetString(RegistryRoot::Machine, "Software\\Vendor", "DisplayName", "x");
  EXPECT_TRUE(sandbox_.KeyExists(RegistryRoot::Machine, "SOFTWARE\\vendor"));
  EXPECT_TRUE(sandbox_.KeyExists(RegistryRoot::Machine, "software"));
  EXPECT_EQ(sandbox_.ReadWindowsValue("SOFTWARE\\VENDOR", "displayname"), "x");
  sandbox_.DeleteMachineKey("software\\VENDOR");
  EXPECT_FALSE(sandbox_.KeyExists(RegistryRoot::Machine, "Software\\Vendor"));
  EXPECT_TRUE(sandbox_.KeyExists(RegistryRoot::Machine, "Software"));
}

TEST_F(SandboxTest, DeletingAKeyLeavesKeysThatOnlyShareItsPrefix) {
  // "App 2" starts with the text "App" but is a sibling. Deleting Uninstall\App takes its subkey
  // Sub and leaves that sibling.
  sandbox_.SetString(RegistryRoot::Machine, "Uninstall\\App", "V", "x");
  sandbox_.SetString(RegistryRoot::Machine, "Uninstall\\App 2", "V", "x");
  sandbox_.SetString(RegistryRoot::Machine, "Uninstall\\App\\Sub", "V", "x");
  sandbox_.DeleteMachineKey("Uninstall\\App");
  EXPECT_FALSE(sandbox_.KeyExists(RegistryRoot::Machine, "Uninstall\\App\\Sub"));
  EXPECT_TRUE(sandbox_.KeyExists(RegistryRoot::Machine, "Uninstall\\App 2"));
}

// --- Shortcuts: an unreadable record, a link object failure not raised ---

TEST_F(SandboxTest, ShortcutIsAReadableRecord) {
  // The shortcut is stored as plain CRLF text. Its working folder is the target's folder with a
  // trailing backslash: C:\Program Files\App\app.exe gives C:\Program Files\App\.
  sandbox_.CreateShellLink("Run it", "C:\\App.lnk", "C:\\Program Files\\App\\app.exe");
  std::ifstream file(root_ / "C" / "App.lnk", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text,
            "[Shortcut]\r\nTarget=C:\\Program Files\\App\\app.exe\r\nDescription=Run it\r\n"
            "WorkingFolder=C:\\Program Files\\App\\\r\n");
  // ReadShortcut returns empty both for a missing file and for a file not in that format.
  EXPECT_FALSE(sandbox_.ReadShortcut("C:\\Missing.lnk"));
  sandbox_.WriteWholeFile("C:\\Other.lnk", "not a shortcut");
  EXPECT_FALSE(sandbox_.ReadShortcut("C:\\Other.lnk"));
}

TEST_F(SandboxTest, ShellLinkFailureRaisesItsMessage) {
  // The staged failure makes CreateShellLink throw ServiceError carrying exactly this text and
  // leaves no file. An empty string clears the failure.
  sandbox_.SetShellLinkFailure("Class not registered");
  try {
    sandbox_.CreateShellLink("d", "C:\\App.lnk", "C:\\app.exe");
    ADD_FAILURE() << "no error raised";
  } catch (const ServiceError& error) {
    EXPECT_STREQ(error.what(), "Class not registered");
  }
  EXPECT_FALSE(sandbox_.FileExists("C:\\App.lnk"));
  sandbox_.SetShellLinkFailure("");
  sandbox_.CreateShellLink("d", "C:\\App.lnk", "C:\\app.exe");
  EXPECT_TRUE(sandbox_.FileExists("C:\\App.lnk"));
}

// --- Launches: not recorded, recorded without the inherited folder, unknown types started ---

TEST_F(SandboxTest, LaunchesAreRecordedWithInheritedFolder) {
  ASSERT_TRUE(sandbox_.ForceFolders("C:\\Program Files\\App"));
  sandbox_.WriteWholeFile("C:\\Program Files\\App\\app.EXE", "MZ");
  sandbox_.WriteWholeFile("C:\\uninstall_rd.bat", "@exit\r\n");
  sandbox_.WriteWholeFile("C:\\notes.varnel", "x");
  // The current folder is set to the parent of App, so the record shows the inherited folder, not
  // the file's own.
  ASSERT_TRUE(sandbox_.SetCurrentFolder("C:\\Program Files"));
  EXPECT_TRUE(sandbox_.ShellRun("C:\\Program Files\\App\\app.EXE", "", show_command::Normal));
  EXPECT_TRUE(sandbox_.ShellRun("C:\\uninstall_rd.bat", "", show_command::Minimized));
  // A file with no association, or one that does not exist, is still recorded but marked as not
  // started.
  EXPECT_FALSE(sandbox_.ShellRun("C:\\notes.varnel", "", show_command::Normal));
  EXPECT_FALSE(sandbox_.ShellRun("C:\\missing.exe", "", show_command::Normal));
  // A path longer than kShellRunTextLimit is refused before reaching the shell. Five calls
  // therefore leave four records.
  EXPECT_FALSE(sandbox_.ShellRun(std::string(kShellRunTextLimit + 1, 'x'), "", show_command::Normal));
  const auto& launches = sandbox_.Launches();
  ASSERT_EQ(launches.size(), 4u);  // the refused one never reached the shell
  EXPECT_EQ(launches[0].file, "C:\\Program Files\\App\\app.EXE");
  EXPECT_EQ(launches[0].showCommand, show_command::Normal);
  EXPECT_EQ(launches[0].currentFolder, "C:\\Program Files");
  EXPECT_TRUE(launches[0].started);
  EXPECT_EQ(launches[1].showCommand, show_command::Minimized);
  EXPECT_FALSE(launches[2].started);
  EXPECT_FALSE(launches[3].started);
  // The association is registered in uppercase yet matches the lowercase file, so extensions
  // compare without case. This fifth record is not marked asSignedInUser.
  sandbox_.SetAssociated(".VARNEL", true);
  EXPECT_TRUE(sandbox_.ShellRun("C:\\notes.varnel", "", show_command::Normal));
  EXPECT_FALSE(launches.back().asSignedInUser);

  // As the signed-in user: in the folder given, not the inherited one.
  EXPECT_TRUE(sandbox_.RunAsSignedInUser("C:\\Program Files\\App\\app.EXE", "-a", "C:\\", show_command::Normal));
  // The missing file is recorded at index 6. The over-long folder is refused unrecorded, so the
  // count stops at seven.
  EXPECT_FALSE(sandbox_.RunAsSignedInUser("C:\\missing.exe", "", "C:\\", show_command::Normal));
  EXPECT_FALSE(sandbox_.RunAsSignedInUser("C:\\uninstall_rd.bat", "", std::string(kShellRunTextLimit + 1, 'x'),
                                          show_command::Normal));
  ASSERT_EQ(launches.size(), 7u);
  EXPECT_TRUE(launches[5].asSignedInUser);
  EXPECT_EQ(launches[5].parameters, "-a");
  EXPECT_EQ(launches[5].currentFolder, "C:\\");
  EXPECT_TRUE(launches[5].started);
  EXPECT_FALSE(launches[6].started);
}

TEST_F(SandboxTest, RelativeLaunchStartsFromCurrentFolder) {
  ASSERT_TRUE(sandbox_.CreateFolder("C:\\App"));
  sandbox_.WriteWholeFile("C:\\App\\app.exe", "MZ");
  // A bare name fails until a current folder is set, then resolves against it, and its parameters
  // are recorded.
  EXPECT_FALSE(sandbox_.ShellRun("app.exe", "", show_command::Normal));
  ASSERT_TRUE(sandbox_.SetCurrentFolder("C:\\App"));
  EXPECT_TRUE(sandbox_.ShellRun("app.exe", "--x", show_command::Normal));
  EXPECT_EQ(sandbox_.Launches().back().parameters, "--x");
}

// --- Folder listing: pumping skipped for "." and "..", or done after the test ---

TEST_F(SandboxTest, ListingPumpsOncePerEntryIncludingDots) {
  ASSERT_TRUE(sandbox_.CreateFolder("C:\\dir"));
  sandbox_.WriteWholeFile("C:\\dir\\a", "x");
  sandbox_.WriteWholeFile("C:\\dir\\b", "x");
  std::vector<std::string> list;
  sandbox_.ListFolderFiles("C:\\dir", list);
  // Four pumps for ".", "..", a and b, although only the two files reach the list, each with its
  // full path.
  EXPECT_EQ(sandbox_.PumpCount(), 4);
  EXPECT_EQ(list, (std::vector<std::string>{"C:\\dir\\a", "C:\\dir\\b"}));
}

TEST_F(SandboxTest, DriveRootListsWithoutDots) {
  sandbox_.WriteWholeFile("C:\\only.txt", "x");
  std::vector<std::string> list;
  // A root given as "C:" has no dot entries, so there is one pump. A separator is still inserted,
  // giving C:\only.txt.
  sandbox_.ListFolderFiles("C:", list);
  EXPECT_EQ(sandbox_.PumpCount(), 1);
  EXPECT_EQ(list, (std::vector<std::string>{"C:\\only.txt"}));
}

TEST_F(SandboxTest, PumpHookRunsNestedEventsDuringListing) {
  ASSERT_TRUE(sandbox_.CreateFolder("C:\\dir"));
  sandbox_.WriteWholeFile("C:\\dir\\a", "x");
  std::vector<std::string> seen;
  // The hook runs inside each pump during the listing: three entries (".", "..", a) give three
  // calls.
  sandbox_.SetPumpHook([&] { seen.push_back(sandbox_.FileExists("C:\\dir\\a") ? "a" : "-"); });
  std::vector<std::string> list;
  sandbox_.ListFolderFiles("C:\\dir", list);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "a", "a"}));
  sandbox_.SetPumpHook(nullptr);
  // A direct PumpMessages still counts after the hook is cleared: three listing pumps plus one
  // make four.
  sandbox_.PumpMessages();
  EXPECT_EQ(sandbox_.PumpCount(), 4);
}

// --- Listing rules, on entries no host folder can hold: the volume-label
// entry kept, hidden or system entries or folders dropped, pumping skipped ---

// A platform whose one folder holds every kind of entry.
struct ListingStub final : Services {
  // Six entries with assorted attribute values, dots included, to test the filtering rules in
  // Services' own ListFolderFiles.
  struct Entries final : FolderEnumeration {
    std::vector<FolderEntry> entries{{".", 16},         {"..", 16},  {"LABEL", 8},
                                     {"hidden.sys", 6}, {"sub", 16}, {"archived label", 8 | 32}};
    std::size_t next = 0;
    // Entries are returned in order, then false once all are used.
    bool Next(FolderEntry& entry) override {
      if (next == entries.size()) return false;
      entry = entries[next++];
      return true;
    }
  };
  // This counter is the only state the stub tracks. ListFolderFiles reaches it through
  // PumpMessages.
  int pumps = 0;
  // The remaining overrides are inert, so the test exercises only the listing.
  void CreateShellLink(std::string_view, std::string_view, std::string_view) override {}
  void WriteMachineString(const RegistryKey&, std::string_view, std::string_view) override {}
  void WriteMachineDword(const RegistryKey&, std::string_view, uint32_t) override {}
  void DeleteMachineKey(const RegistryKey&) override {}
  bool FolderExists(std::string_view) override { return false; }
  bool FileExists(std::string_view) override { return false; }
  bool CreateFolder(std::string_view) override { return false; }
  bool RemoveFile(std::string_view) override { return false; }
  FolderRemoval RemoveFolder(std::string_view) override { return FolderRemoval::Kept; }
  std::vector<char> DriveLetters() override { return {}; }
  std::string CurrentFolder() override { return {}; }
  bool SetCurrentFolder(std::string_view) override { return false; }
  void PumpMessages() override { ++pumps; }
  uint64_t Milliseconds() override { return 0; }
  std::string ExecutablePath() override { return {}; }
  std::unique_ptr<File> OpenForReading(std::string_view, ReadSharing) override { return nullptr; }
  std::unique_ptr<File> CreateNewFile(std::string_view) override { return nullptr; }
  std::unique_ptr<File> CreateFileIfAbsent(std::string_view) override { return nullptr; }
  std::string TemporaryFolder() override { return {}; }
  std::string SystemFolder() override { return {}; }
  bool IsWindows64() override { return false; }
  std::string UserProgramsFolder() override { return {}; }
  bool ClaimProduct(std::string_view) override { return true; }
  bool InUse(std::string_view) override { return false; }
  std::vector<std::string> ProgramsUsing(std::string_view) override { return {}; }
  LocalTime Now() override { return {}; }
  std::string Utf8Text(std::string_view text) override { return std::string(text); }
  std::string CommandInterpreterText(std::string_view text) override { return std::string(text); }
  std::string InterpreterPath(std::string_view path) override { return std::string(path); }
  LeadByteTest AnsiLeadBytes() const override { return SingleByteCodePage; }
  std::string ReadRootText(RegistryRoot, KeyAccess, std::string_view, std::string_view) override { return {}; }
  bool Launch(const std::string&, const std::string&, int) override { return false; }
  bool LaunchAsSignedInUser(const std::string&, const std::string&, const std::string&, int) override { return false; }
  // Each call starts a fresh enumeration from the first entry.
  std::unique_ptr<FolderEnumeration> EnumerateFolder(const std::string&) override {
    return std::make_unique<Entries>();
  }
};

TEST(FolderListing, SkipsOnlyVolumeLabelsAndDots) {
  ListingStub stub;
  std::vector<std::string> list;
  stub.ListFolderFiles("X:\\v", list);
  // Only hidden.sys and sub are listed, with the "X:\v\" prefix. Yet all six entries pump,
  // including those left out.
  EXPECT_EQ(list, (std::vector<std::string>{"X:\\v\\hidden.sys", "X:\\v\\sub"}));
  EXPECT_EQ(stub.pumps, 6);
}

// --- Staged Windows conditions: the running program replaced, read-only files replaced, full disks ignored ---

TEST_F(SandboxTest, RunningExecutableIsReadableButNotWritableOrRemovable) {
  sandbox_.WriteWholeFile("C:\\uninstall.exe", "MZ");
  // The executable is given in another case. ExecutablePath reports it with an uppercase drive
  // letter, and the file still matches in any case.
  sandbox_.SetExecutable("c:\\UNINSTALL.EXE");
  EXPECT_EQ(sandbox_.ExecutablePath(), "C:\\UNINSTALL.EXE");
  EXPECT_NO_THROW(sandbox_.OpenForReading("C:\\uninstall.exe", Services::ReadSharing::ReadersAndWriters));
  EXPECT_THROW(sandbox_.CreateNewFile("C:\\uninstall.exe"), FileCreateError);
  EXPECT_FALSE(sandbox_.RemoveFile("C:\\uninstall.exe"));
  // Clearing the executable lifts the lock, so the same RemoveFile now succeeds.
  sandbox_.SetExecutable("");  // the program has ended
  EXPECT_TRUE(sandbox_.RemoveFile("C:\\uninstall.exe"));
}

TEST_F(SandboxTest, ReadOnlyFileCannotBeReplacedOrRemoved) {
  sandbox_.WriteWholeFile("C:\\locked.dll", "x");
  // The read-only flag makes creation throw a message shaped like Windows' access-denied text.
  // Removal fails and the contents survive until the flag is cleared.
  sandbox_.SetReadOnly("C:\\locked.dll", true);
  try {
    sandbox_.CreateNewFile("C:\\locked.dll");
    ADD_FAILURE() << "no error raised";
  } catch (const FileCreateError& error) {
    EXPECT_STREQ(error.what(), "Cannot create file \"C:\\locked.dll\". Access is denied");
  }
  EXPECT_FALSE(sandbox_.RemoveFile("C:\\locked.dll"));
  EXPECT_EQ(sandbox_.ReadWholeFile("C:\\locked.dll"), "x");
  sandbox_.SetReadOnly("C:\\locked.dll", false);
  EXPECT_TRUE(sandbox_.RemoveFile("C:\\locked.dll"));
}

TEST_F(SandboxTest, FullDiskFailsTheWriteAfterWhatFits) {
  // With 4 bytes free, the first 2 bytes fit. Of the next 4, only 2 are written before
  // StreamWriteError, so Size is 4. nullopt removes the limit.
  sandbox_.SetFreeSpace(4);
  const auto file = sandbox_.CreateNewFile("C:\\big.bin");
  file->Write("ab", 2);
  EXPECT_THROW(file->Write("cdef", 4), StreamWriteError);
  EXPECT_EQ(file->Size(), 4u);
  sandbox_.SetFreeSpace(std::nullopt);
  EXPECT_NO_THROW(file->Write("gh", 2));
}

TEST_F(SandboxTest, FailureReasonsReadLikeWindows) {
  try {
    sandbox_.OpenForReading("C:\\missing.ilg", Services::ReadSharing::ReadersAndWriters);
    ADD_FAILURE();
  } catch (const FileOpenError& error) {
    // The message quotes the path and then gives a Windows-style reason, which differs between a
    // missing file and a missing folder.
    EXPECT_STREQ(error.what(), "Cannot open file \"C:\\missing.ilg\". The system cannot find the file specified");
  }
  try {
    sandbox_.CreateNewFile("C:\\no\\such.dll");
    ADD_FAILURE();
  } catch (const FileCreateError& error) {
    EXPECT_STREQ(error.what(), "Cannot create file \"C:\\no\\such.dll\". The system cannot find the path specified");
  }
}

TEST_F(SandboxTest, FilesOutliveTheirServices) {
  std::unique_ptr<File> file;
  {
    // The services object is destroyed before the write, showing that a File stays usable without
    // the services that created it.
    SandboxServices other(root_);
    file = other.CreateNewFile("C:\\late.bin");
  }
  file->Write("x", 1);
  EXPECT_EQ(file->Size(), 1u);
}

// --- Double-byte code page: a trail byte "\" taken for a separator ---

TEST_F(SandboxTest, DoubleByteCodePageKeepsCharactersWhole) {
  // Under Shift-JIS, 0x95 0x5C is one character, so the folder part stops at C:\.
  sandbox_.SetLeadByteTest(ShiftJisLeadByte);
  EXPECT_EQ(sandbox_.FolderPart("C:\\\x95\\"), "C:\\");
  EXPECT_EQ(sandbox_.FileNamePart("C:\\\x95\\"), "\x95\\");
  // A folder named by that one character: ForceFolders must not strip its trail byte.
  EXPECT_TRUE(sandbox_.ForceFolders("C:\\\x95\\"));
  // The host folder's name keeps the trail byte, a backslash, as part of its own name.
  EXPECT_TRUE(fs::is_directory(root_ / "C" / "\x95\\"));
}

}  // namespace
}  // namespace varnel
