// The promises every implementation of the services keeps alike. This file is
// compiled into the native unit tests (over the sandbox) and into the Win32
// tests run under Wine (over the real services), each binary supplying its
// own MakeServicesBench.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "contract/ServicesBench.h"
#include "system/Errors.h"
#include "system/Services.h"

namespace varnel::contract {
namespace {

::testing::AssertionResult Begins(std::string_view text, std::string_view prefix) {
  // The text must go on past the prefix, so a message that stops right after the quoted path, with
  // no reason, fails.
  if (text.starts_with(prefix) && text.size() > prefix.size()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << '"' << text << "\" does not begin with \"" << prefix << "\" and go on";
}

// Each test gets its own bench and its own registry key under kTestKeyRoot, both named after the
// test. This keeps tests from seeing each other's files or values.
class ServicesContract : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    bench_ = MakeServicesBench(name);
    key_ = std::string(kTestKeyRoot) + "\\" + name;
    // This is saved so that a test which changes the current folder does not carry it over into
    // later tests in the same binary.
    startFolder_ = svc().CurrentFolder();
  }
  void TearDown() override {
    // svc() goes through bench_, so the folder is restored before the bench is reset below.
    svc().SetCurrentFolder(startFolder_);
    // Both roots are cleared because several tests write the same key under the user root as well
    // as the machine root.
    bench_->RemoveKeyTree(RegistryRoot::Machine, key_);
    bench_->RemoveKeyTree(RegistryRoot::User, key_);
    bench_.reset();
  }

  Services& svc() { return bench_->services(); }
  const std::string& folder() const { return bench_->Folder(); }
  // Folder() has no final "\", so one is added. For example, In("sub") gives
  // "C:\varnel-tests-<name>\sub".
  std::string In(std::string_view name) const { return folder() + "\\" + std::string(name); }
  void PutText(RegistryRoot root, std::string_view name, std::string_view text) {
    std::string data(text);
    // The stored data carries its own NUL, the form the WriteMachineString test expects back for a
    // string value.
    data += '\0';
    bench_->PutValue(root, key_, name, registry_type::String, data);
  }
  void MakeFile(std::string_view name, std::string_view bytes = "x") { svc().WriteWholeFile(In(name), bytes); }
  // The result is sorted because the order of entries is not part of the contract being checked.
  std::vector<std::string> Listing(const std::string& path) {
    std::vector<std::string> list;
    svc().ListFolderFiles(path, list);
    std::sort(list.begin(), list.end());
    return list;
  }

  std::unique_ptr<ServicesBench> bench_;
  std::string key_;
  std::string startFolder_;
};

// --- Registry reads: the wrong root wins, or the user root is tried when it must not be ---

TEST_F(ServicesContract, MachineValueWinsOverUserValue) {
  PutText(RegistryRoot::Machine, "Common Programs", "C:\\Machine");
  PutText(RegistryRoot::User, "Common Programs", "C:\\User");
  // When both roots hold the value, both readers must take the machine one.
  EXPECT_EQ(svc().ReadShellFolder(key_, "Common Programs"), "C:\\Machine");
  EXPECT_EQ(svc().ReadWindowsValue(key_, "Common Programs"), "C:\\Machine");
}

TEST_F(ServicesContract, MachineValueMissingGivesUserValue) {
  // The machine key exists but lacks this value, and the read must still fall through to the user
  // root.
  PutText(RegistryRoot::Machine, "Other", "C:\\Other");
  PutText(RegistryRoot::User, "Programs", "C:\\User\\Programs");
  EXPECT_EQ(svc().ReadShellFolder(key_, "Programs"), "C:\\User\\Programs");
  EXPECT_EQ(svc().ReadWindowsValue(key_, "Programs"), "C:\\User\\Programs");
}

TEST_F(ServicesContract, MachineKeyMissingGivesUserValue) {
  PutText(RegistryRoot::User, "Desktop", "C:\\User\\Desktop");
  EXPECT_EQ(svc().ReadShellFolder(key_, "Desktop"), "C:\\User\\Desktop");
}

TEST_F(ServicesContract, EmptyMachineValueFallsToUserRoot) {
  // An empty machine string counts as absent, so the user value is read instead.
  PutText(RegistryRoot::Machine, "Common Desktop", "");
  PutText(RegistryRoot::User, "Common Desktop", "C:\\User\\Desktop");
  EXPECT_EQ(svc().ReadShellFolder(key_, "Common Desktop"), "C:\\User\\Desktop");
}

TEST_F(ServicesContract, EmptyOnBothRootsGivesEmptyText) {
  PutText(RegistryRoot::Machine, "Common Desktop", "");
  EXPECT_EQ(svc().ReadShellFolder(key_, "Common Desktop"), "");
  EXPECT_EQ(svc().ReadShellFolder(key_, "Missing"), "");
  // A missing value or a missing key under both roots gives empty text rather than an error.
  EXPECT_EQ(svc().ReadWindowsValue(std::string(kTestKeyRoot) + "\\NoSuchKey", "Missing"), "");
}

TEST_F(ServicesContract, ZeroSizeValueOfAnyTypeIsEmptyText) {
  // Zero-size data of a non-text type is treated as empty, not as a wrong type, so the user value
  // wins.
  bench_->PutValue(RegistryRoot::Machine, key_, "Empty", registry_type::Binary, "");
  PutText(RegistryRoot::User, "Empty", "C:\\User");
  EXPECT_EQ(svc().ReadShellFolder(key_, "Empty"), "C:\\User");
}

// --- Registry reads: a wrong type passes unnoticed, or the user root hides it ---

TEST_F(ServicesContract, DwordOnMachineRaisesWithoutTryingUser) {
  // A four-byte DWORD on the machine root must raise at once, without the user text being
  // consulted. The loop puts both readers through the same check via member pointers.
  bench_->PutValue(RegistryRoot::Machine, key_, "ProgramFilesDir", registry_type::Dword, std::string("\1\0\0\0", 4));
  PutText(RegistryRoot::User, "ProgramFilesDir", "C:\\User");
  for (auto read : {&Services::ReadShellFolder, &Services::ReadWindowsValue}) {
    try {
      (svc().*read)(key_, "ProgramFilesDir");
      ADD_FAILURE() << "no error raised";
    } catch (const InvalidDataType& error) {
      // The message quotes the value name, not the key path.
      EXPECT_STREQ(error.what(), "Invalid data type for 'ProgramFilesDir'");
    }
  }
}

TEST_F(ServicesContract, DwordOnUserRootRaisesToo) {
  // A wrong type raises on the user root as well, not only on the machine root.
  bench_->PutValue(RegistryRoot::User, key_, "Programs", registry_type::Dword, std::string("\1\0\0\0", 4));
  EXPECT_THROW(svc().ReadShellFolder(key_, "Programs"), InvalidDataType);
}

// --- Registry reads: text taken past its NUL, or expanded ---

TEST_F(ServicesContract, ExpandableTextComesBackUnexpanded) {
  // The 24 bytes are the 22 characters, the explicit NUL and the literal's own terminator.
  // "%SystemDrive%" must come back as written.
  const std::string data("%SystemDrive%\\Programs\0", 24);
  bench_->PutValue(RegistryRoot::Machine, key_, "Common Programs", registry_type::ExpandString, data);
  EXPECT_EQ(svc().ReadShellFolder(key_, "Common Programs"), "%SystemDrive%\\Programs");
}

TEST_F(ServicesContract, TextEndsAtFirstNul) {
  // The data holds two strings; only the part before the first NUL may be returned.
  bench_->PutValue(RegistryRoot::Machine, key_, "Common Programs", registry_type::String,
                   std::string("C:\\First\0C:\\Second\0", 20));
  EXPECT_EQ(svc().ReadWindowsValue(key_, "Common Programs"), "C:\\First");
}

// --- Registry writes: parents not created, type or terminator wrong, old value kept ---

TEST_F(ServicesContract, WriteMachineStringCreatesMissingParents) {
  const std::string deep = key_ + "\\Uninstall\\Product";
  // The two levels below key_ do not exist yet, so the write has to create them.
  svc().WriteMachineString(deep, "DisplayName", "Product 1.0");
  const auto stored = bench_->GetValue(RegistryRoot::Machine, deep, "DisplayName");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->type, registry_type::String);
  // 12 bytes: the 11 characters plus the NUL the writer appends.
  EXPECT_EQ(stored->data, std::string("Product 1.0\0", 12));
  // A machine write must leave the user root untouched.
  EXPECT_FALSE(bench_->KeyExists(RegistryRoot::User, deep));
}

TEST_F(ServicesContract, WriteMachineStringReplacesValue) {
  svc().WriteMachineString(key_, "UninstallString", "C:\\Old\\uninstall.exe uninstall");
  svc().WriteMachineString(key_, "UninstallString", "C:\\New\\uninstall.exe uninstall");
  EXPECT_EQ(svc().ReadWindowsValue(key_, "UninstallString"), "C:\\New\\uninstall.exe uninstall");
}

// Catches: a DWORD stored with the wrong type, size or byte order, its key's
// parents not created, an old value kept, or the number read back as text.
TEST_F(ServicesContract, WriteMachineDwordStoresLittleEndianNumber) {
  const std::string deep = key_ + "\\Uninstall\\Product";
  // The first value is written and then overwritten; only the second may remain.
  svc().WriteMachineDword(deep, "EstimatedSize", 1);
  svc().WriteMachineDword(deep, "EstimatedSize", 0xFEDCBA98u);
  const auto stored = bench_->GetValue(RegistryRoot::Machine, deep, "EstimatedSize");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->type, registry_type::Dword);
  // 0xFEDCBA98 in little-endian byte order is 98 BA DC FE.
  EXPECT_EQ(stored->data, "\x98\xBA\xDC\xFE");
  // A DWORD is no text, so the text reader must refuse the services' own number too.
  EXPECT_THROW(svc().ReadWindowsValue(deep, "EstimatedSize"), InvalidDataType);
  EXPECT_FALSE(bench_->KeyExists(RegistryRoot::User, deep));
}

// --- Registry key deletion: subkeys left behind, siblings removed, missing key raising ---

TEST_F(ServicesContract, DeleteMachineKeyRemovesNestedTree) {
  const std::string product = key_ + "\\Product";
  PutText(RegistryRoot::Machine, "Sibling", "kept");
  bench_->PutValue(RegistryRoot::Machine, product, "DisplayName", registry_type::String, std::string("P\0", 2));
  // These subkeys are nested up to three levels below Product, with siblings at each level.
  // Deleting Product must take all of them, while the Sibling value on key_ stays.
  for (const char* sub : {"\\A", "\\A\\B", "\\A\\B\\C", "\\A\\D", "\\E"}) {
    bench_->PutValue(RegistryRoot::Machine, product + sub, "V", registry_type::String, std::string("v\0", 2));
  }
  svc().DeleteMachineKey(product);
  EXPECT_FALSE(bench_->KeyExists(RegistryRoot::Machine, product));
  EXPECT_TRUE(bench_->KeyExists(RegistryRoot::Machine, key_));
  EXPECT_TRUE(bench_->GetValue(RegistryRoot::Machine, key_, "Sibling"));
}

TEST_F(ServicesContract, DeleteMachineKeyOfMissingKeyDoesNothing) {
  // Deleting a key that is not there is no error.
  EXPECT_NO_THROW(svc().DeleteMachineKey(key_ + "\\NoSuchProduct"));
}

TEST_F(ServicesContract, DeleteMachineKeyLeavesUserRoot) {
  PutText(RegistryRoot::Machine, "V", "machine");
  PutText(RegistryRoot::User, "V", "user");
  // A plain key path deletes only under the machine root; the user copy of the same path must
  // survive.
  svc().DeleteMachineKey(key_);
  EXPECT_FALSE(bench_->KeyExists(RegistryRoot::Machine, key_));
  EXPECT_TRUE(bench_->GetValue(RegistryRoot::User, key_, "V"));
}

// Catches: a product installed for one user written below the machine root,
// where a user without administrator rights may not write, or deleted there;
// or the native view, which 32-bit Windows has no other of, landing elsewhere.
TEST_F(ServicesContract, KeysOfTheUserRootStayThere) {
  const std::string product = key_ + "\\Product";
  PutText(RegistryRoot::Machine, "V", "machine");
  // For each view, a RegistryKey built with the user root sends the write and delete calls there,
  // and the machine value V must remain.
  for (const RegistryView view : {RegistryView::Redirected, RegistryView::Native}) {
    svc().WriteMachineString(RegistryKey(RegistryRoot::User, view, product), "DisplayName", "Product");
    svc().WriteMachineDword(RegistryKey(RegistryRoot::User, view, product), "NoModify", 1);
    const auto name = bench_->GetValue(RegistryRoot::User, product, "DisplayName");
    const auto number = bench_->GetValue(RegistryRoot::User, product, "NoModify");
    ASSERT_TRUE(name && number);
    EXPECT_EQ(name->data, std::string("Product\0", 8));
    EXPECT_EQ(number->type, registry_type::Dword);
    EXPECT_FALSE(bench_->KeyExists(RegistryRoot::Machine, product));
    // key_ is deleted inside the loop, so the second pass creates Product again from nothing.
    svc().DeleteMachineKey(RegistryKey(RegistryRoot::User, view, key_));
    EXPECT_FALSE(bench_->KeyExists(RegistryRoot::User, key_));
    EXPECT_TRUE(bench_->GetValue(RegistryRoot::Machine, key_, "V"));
  }
}

// --- Shortcuts: wrong fields, working folder without its "\", failed save raising ---

TEST_F(ServicesContract, ShellLinkCarriesTargetDescriptionAndWorkingFolder) {
  MakeFile("Program.exe");
  const std::string shortcut = In("Program.lnk");
  // The arguments are, in order, the description, the shortcut file and the target.
  svc().CreateShellLink("The program", shortcut, In("Program.exe"));
  const auto fields = bench_->ReadShortcut(shortcut);
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->target, In("Program.exe"));
  EXPECT_EQ(fields->description, "The program");
  // The working folder is the target's folder, given with its final "\".
  EXPECT_EQ(fields->workingFolder, folder() + "\\");
}

TEST_F(ServicesContract, ShellLinkWithEmptyDescriptionHasNoComment) {
  MakeFile("Program.exe");
  // An empty description must read back as an empty comment.
  svc().CreateShellLink("", In("Program.lnk"), In("Program.exe"));
  const auto fields = bench_->ReadShortcut(In("Program.lnk"));
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->description, "");
}

TEST_F(ServicesContract, ShellLinkInMissingFolderIsSilentlyAbsent) {
  MakeFile("Program.exe");
  const std::string shortcut = In("NoSuchFolder\\Program.lnk");
  // Saving into a missing folder neither raises nor leaves a file behind.
  EXPECT_NO_THROW(svc().CreateShellLink("The program", shortcut, In("Program.exe")));
  EXPECT_FALSE(svc().FileExists(shortcut));
}

// --- Launching: errors raised, or texts over the limit cut and started ---

TEST_F(ServicesContract, ShellRunOfMissingFileIsFalse) {
  // A launch failure is reported by returning false, not by raising.
  EXPECT_FALSE(svc().ShellRun(In("missing.exe"), "", show_command::Normal));
}

TEST_F(ServicesContract, ShellRunRefusesTextsOverTheLimit) {
  MakeFile("run.bat", "@exit\r\n");
  // The file text is padded with separators past kShellRunTextLimit; the next call instead makes
  // the parameters one character too long. Both calls must return false.
  const std::string padded = folder() + std::string(kShellRunTextLimit, '\\') + "run.bat";
  EXPECT_FALSE(svc().ShellRun(padded, "", show_command::Minimized));
  EXPECT_FALSE(svc().ShellRun(In("run.bat"), std::string(kShellRunTextLimit + 1, 'p'), show_command::Minimized));
}

// --- Folder listing: entries skipped or doubled, the folder text altered, errors raised ---

TEST_F(ServicesContract, ListFolderFilesListsFilesAndSubfolders) {
  MakeFile("file.txt");
  ASSERT_TRUE(svc().CreateFolder(In("sub")));
  MakeFile("sub\\inner.txt");
  // The list starts with "kept" to show that entries are appended, not replaced. Entries are full
  // paths, subfolders are included, and their contents are not.
  std::vector<std::string> list = {"kept"};
  svc().ListFolderFiles(folder(), list);
  std::sort(list.begin(), list.end());
  EXPECT_EQ(list, (std::vector<std::string>{In("file.txt"), In("sub"), "kept"}));
}

TEST_F(ServicesContract, ListFolderFilesOfEmptyOrMissingFolderAddsNothing) {
  EXPECT_TRUE(Listing(folder()).empty());
  // A missing folder, or one whose parent is missing, adds nothing and raises nothing.
  EXPECT_TRUE(Listing(In("missing")).empty());
  EXPECT_TRUE(Listing(In("missing\\deeper")).empty());
}

TEST_F(ServicesContract, ListFolderFilesUsesFolderAsPassed) {
  MakeFile("name.txt");
  // The folder text is used as given, so a trailing "\" gives each entry a doubled separator.
  EXPECT_EQ(Listing(folder() + "\\"), (std::vector<std::string>{folder() + "\\\\name.txt"}));
}

// --- Folder list sources: files shown as folders, folders or drives missing ---

TEST_F(ServicesContract, SubFolderNamesListOnlyFolders) {
  MakeFile("file.txt");
  ASSERT_TRUE(svc().CreateFolder(In("beta")));
  ASSERT_TRUE(svc().CreateFolder(In("Alpha")));
  MakeFile("beta\\inner.txt");
  // Only bare folder names come back, in the case they were created with. A missing path or a file
  // gives an empty list.
  std::vector<std::string> names = svc().SubFolderNames(folder());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "beta"}));
  EXPECT_TRUE(svc().SubFolderNames(In("missing")).empty());
  EXPECT_TRUE(svc().SubFolderNames(In("file.txt")).empty());
}

TEST_F(ServicesContract, DriveLettersHoldTheTestFoldersDrive) {
  const std::vector<char> letters = svc().DriveLetters();
  EXPECT_TRUE(std::is_sorted(letters.begin(), letters.end()));
  // The test folder lies on C:, so "C" must be among the letters, and the letters come in sorted
  // order.
  EXPECT_NE(std::find(letters.begin(), letters.end(), 'C'), letters.end());
}

// --- Existence tests: files taken for folders and back ---

TEST_F(ServicesContract, ExistenceTellsFilesFromFolders) {
  MakeFile("file.txt");
  ASSERT_TRUE(svc().CreateFolder(In("sub")));
  EXPECT_TRUE(svc().FileExists(In("file.txt")));
  EXPECT_FALSE(svc().FolderExists(In("file.txt")));
  EXPECT_TRUE(svc().FolderExists(In("sub")));
  EXPECT_FALSE(svc().FileExists(In("sub")));
  EXPECT_FALSE(svc().FileExists(In("missing")));
  EXPECT_FALSE(svc().FolderExists(In("missing")));
  // A drive root counts as a folder and not as a file.
  EXPECT_TRUE(svc().FolderExists("C:\\"));
  EXPECT_FALSE(svc().FileExists("C:\\"));
  // A trailing "\" makes FileExists false for a file and for a folder alike.
  EXPECT_FALSE(svc().FileExists(In("file.txt\\"))) << "a file is no folder to look into";
  EXPECT_FALSE(svc().FileExists(In("sub\\"))) << "a folder named with its separator";
}

// --- Folder creation: parents made by CreateFolder, failures raised, a failed parent ignored ---

TEST_F(ServicesContract, CreateFolderMakesOneFolder) {
  EXPECT_TRUE(svc().CreateFolder(In("one")));
  // CreateFolder makes a single level. An existing folder, or a missing parent, gives false, and
  // no parent is made.
  EXPECT_FALSE(svc().CreateFolder(In("one")));  // exists already
  EXPECT_FALSE(svc().CreateFolder(In("two\\three")));
  EXPECT_FALSE(svc().FolderExists(In("two")));
}

TEST_F(ServicesContract, ForceFoldersCreatesEveryMissingLevel) {
  ASSERT_TRUE(svc().CreateFolder(In("a")));
  // ForceFolders makes every missing level and accepts a final "\". A path that already exists,
  // and a drive root, give true.
  EXPECT_TRUE(svc().ForceFolders(In("a\\b\\c\\")));
  EXPECT_TRUE(svc().FolderExists(In("a\\b")));
  EXPECT_TRUE(svc().FolderExists(In("a\\b\\c")));
  EXPECT_TRUE(svc().ForceFolders(In("a\\b\\c")));  // nothing left to do
  EXPECT_TRUE(svc().ForceFolders("C:\\"));
}

TEST_F(ServicesContract, ForceFoldersStopsBelowFailedParent) {
  MakeFile("file");
  // A file in the parent chain stops creation and gives false, and nothing below it is made.
  EXPECT_FALSE(svc().ForceFolders(In("file\\b\\c")));
  EXPECT_FALSE(svc().FolderExists(In("file\\b")));
}

TEST_F(ServicesContract, ForceFoldersOfEmptyPathRaises) {
  try {
    // An empty path raises instead of returning false.
    svc().ForceFolders("");
    ADD_FAILURE() << "no error raised";
  } catch (const UnableToCreateDirectory& error) {
    EXPECT_STREQ(error.what(), "Unable to create directory");
  }
}

// --- Removal: the wrong kind removed, non-empty folders removed, failures raised ---

TEST_F(ServicesContract, RemoveFileRemovesFilesOnly) {
  MakeFile("file.txt");
  ASSERT_TRUE(svc().CreateFolder(In("sub")));
  // RemoveFile refuses a folder and, by returning false, a file that is already gone.
  EXPECT_FALSE(svc().RemoveFile(In("sub")));
  EXPECT_TRUE(svc().RemoveFile(In("file.txt")));
  EXPECT_FALSE(svc().FileExists(In("file.txt")));
  EXPECT_FALSE(svc().RemoveFile(In("file.txt")));
}

// Catches: a folder that is there reported absent (the uninstall would
// never try it again once emptied), or a missing one reported kept.
TEST_F(ServicesContract, RemoveFolderRemovesEmptyFoldersOnly) {
  using Removal = Services::FolderRemoval;
  ASSERT_TRUE(svc().CreateFolder(In("sub")));
  MakeFile("sub\\inner.txt");
  MakeFile("file.txt");
  // A non-empty folder, with or without a final "\", and a file are all Kept. "su" is only a
  // prefix of "sub", so it must be Absent and must not match "sub".
  EXPECT_EQ(svc().RemoveFolder(In("sub")), Removal::Kept);
  EXPECT_EQ(svc().RemoveFolder(In("sub\\")), Removal::Kept);
  EXPECT_EQ(svc().RemoveFolder(In("file.txt")), Removal::Kept);
  EXPECT_EQ(svc().RemoveFolder(In("su")), Removal::Absent);
  EXPECT_EQ(svc().RemoveFolder(In("missing\\deeper")), Removal::Absent);
  ASSERT_TRUE(svc().RemoveFile(In("sub\\inner.txt")));
  // Once the folder is emptied it is Removed, and a second try reports Absent.
  EXPECT_EQ(svc().RemoveFolder(In("sub")), Removal::Removed);
  EXPECT_FALSE(svc().FolderExists(In("sub")));
  EXPECT_EQ(svc().RemoveFolder(In("sub")), Removal::Absent);
}

// --- Files: content lost or kept, sharing wrong, failure messages without path or reason ---

TEST_F(ServicesContract, NewFileIsReadWriteAndReplacesOldContent) {
  MakeFile("data.bin", "old content that is longer");
  // Creating over an existing file cuts it to zero bytes.
  const auto file = svc().CreateNewFile(In("data.bin"));
  EXPECT_EQ(file->Size(), 0u);
  file->Write("0123456789", 10);
  EXPECT_EQ(file->Size(), 10u);
  file->Seek(4);
  char bytes[8] = {};
  // Reading from offset 4 of 10 bytes returns the short count 6, not an error.
  EXPECT_EQ(file->Read(bytes, sizeof bytes), 6u);
  EXPECT_EQ(std::string(bytes, 6), "456789");
}

TEST_F(ServicesContract, NewFileIsNotSharedUntilClosed) {
  // While the new file is open, opening it for reading, creating it again and removing it must all
  // fail.
  auto file = svc().CreateNewFile(In("busy.bin"));
  EXPECT_THROW(svc().OpenForReading(In("busy.bin"), Services::ReadSharing::ReadersAndWriters), FileOpenError);
  EXPECT_THROW(svc().CreateNewFile(In("busy.bin")), FileCreateError);
  EXPECT_FALSE(svc().RemoveFile(In("busy.bin")));
  // Closing the handle releases the file for others.
  file.reset();
  EXPECT_NO_THROW(svc().OpenForReading(In("busy.bin"), Services::ReadSharing::ReadersAndWriters));
}

TEST_F(ServicesContract, SharedReadersAdmitEachOtherButNotACreator) {
  MakeFile("shared.bin", "abc");
  // Two readers sharing ReadersAndWriters can coexist, yet a creator is refused while they are
  // open.
  const auto first = svc().OpenForReading(In("shared.bin"), Services::ReadSharing::ReadersAndWriters);
  const auto second = svc().OpenForReading(In("shared.bin"), Services::ReadSharing::ReadersAndWriters);
  char byte = 0;
  EXPECT_EQ(second->Read(&byte, 1), 1u);
  EXPECT_EQ(byte, 'a');
  EXPECT_THROW(svc().CreateNewFile(In("shared.bin")), FileCreateError);
}

TEST_F(ServicesContract, OffsetsReachBeyondFourGibibytes) {
  // The offset is 5 GiB + 3, beyond 32 bits. Writing one byte there makes the size far + 1, and a
  // read at the end returns 0.
  const uint64_t far = (uint64_t{5} << 30) + 3;
  {
    const auto file = svc().CreateNewFile(In("sparse.bin"));
    file->Seek(far);
    file->Write("z", 1);
    EXPECT_EQ(file->Size(), far + 1);
  }
  const auto file = svc().OpenForReading(In("sparse.bin"), Services::ReadSharing::ReadersAndWriters);
  file->Seek(far);
  char byte = 0;
  EXPECT_EQ(file->Read(&byte, 1), 1u);
  EXPECT_EQ(byte, 'z');
  EXPECT_EQ(file->Read(&byte, 1), 0u);
}

TEST_F(ServicesContract, CreateNewFileInMissingFolderNamesPathAndReason) {
  const std::string path = In("missing\\product.dll");
  try {
    svc().CreateNewFile(path);
    ADD_FAILURE() << "no error raised";
  } catch (const FileCreateError& error) {
    // The message must be "Cannot create file" with the quoted path, followed by a reason.
    EXPECT_TRUE(Begins(error.what(), "Cannot create file \"" + path + "\". "));
  }
}

TEST_F(ServicesContract, OpenForReadingOfMissingFileNamesPathAndReason) {
  const std::string path = In("missing.ilg");
  try {
    svc().OpenForReading(path, Services::ReadSharing::ReadersAndWriters);
    ADD_FAILURE() << "no error raised";
  } catch (const FileOpenError& error) {
    EXPECT_TRUE(Begins(error.what(), "Cannot open file \"" + path + "\". "));
  }
}

TEST_F(ServicesContract, WholeFileRoundTripsBytesAndReplaces) {
  // The byte E9 lies outside ASCII and must round-trip unchanged. The second write must fully
  // replace the longer older text.
  const std::string lines = "C:\\App\\one.txt\r\nC:\\App\\\xE9t\xE9.txt\r\n";
  svc().WriteWholeFile(In("App.ilg"), "an older, longer log text\r\n\r\n\r\n");
  svc().WriteWholeFile(In("App.ilg"), lines);
  EXPECT_EQ(svc().ReadWholeFile(In("App.ilg")), lines);
  // Empty content writes and reads back as empty, not as an error.
  svc().WriteWholeFile(In("empty"), "");
  EXPECT_EQ(svc().ReadWholeFile(In("empty")), "");
}

TEST_F(ServicesContract, RunningExecutableReadableWhileShared) {
  // The running test binary is opened twice while it runs, and its first two bytes must be "MZ".
  const std::string self = svc().ExecutablePath();
  ASSERT_TRUE(svc().FileExists(self)) << self;
  const auto first = svc().OpenForReading(self, Services::ReadSharing::ReadersAndWriters);
  const auto second = svc().OpenForReading(self, Services::ReadSharing::ReadersAndWriters);
  EXPECT_GT(first->Size(), 0u);
  char head[2] = {};
  EXPECT_EQ(second->Read(head, 2), 2u);
  EXPECT_EQ(std::string(head, 2), "MZ");
}

// Catches: a file planted under the name opened, truncated or written through,
// or the refusal reported without the path; a new file not writable.
TEST_F(ServicesContract, CreateFileIfAbsentMakesOnlyNewFiles) {
  {
    // The scope closes the new file before it is read back below.
    const auto file = svc().CreateFileIfAbsent(In("remove.bat"));
    file->Write("@echo off\r\n", 11);
  }
  EXPECT_EQ(svc().ReadWholeFile(In("remove.bat")), "@echo off\r\n");
  MakeFile("planted.bat", "planted bytes");
  try {
    // An existing file must be refused with its path in the message, and its bytes left unchanged.
    svc().CreateFileIfAbsent(In("planted.bat"));
    ADD_FAILURE() << "no error raised";
  } catch (const FileCreateError& error) {
    EXPECT_TRUE(Begins(error.what(), "Cannot create file \"" + In("planted.bat") + "\". "));
  }
  EXPECT_EQ(svc().ReadWholeFile(In("planted.bat")), "planted bytes");
  ASSERT_TRUE(svc().CreateFolder(In("folder.bat")));
  // A folder under the name, or a missing parent, is refused too, and the folder stays.
  EXPECT_THROW(svc().CreateFileIfAbsent(In("folder.bat")), FileCreateError);
  EXPECT_TRUE(svc().FolderExists(In("folder.bat")));
  EXPECT_THROW(svc().CreateFileIfAbsent(In("missing\\remove.bat")), FileCreateError);
}

// --- Batch files: no usable temporary folder, plain text altered for the interpreter ---

// Catches: a temporary folder given without its final "\", or one that is not
// there, so a file meant for it lands elsewhere or cannot be made.
TEST_F(ServicesContract, TemporaryFolderExistsWithFinalBackslash) {
  // The folder must end in "\" and exist, so a name appended to it directly lands inside it.
  const std::string temporary = svc().TemporaryFolder();
  ASSERT_TRUE(svc().EndsWithBackslash(temporary)) << temporary;
  EXPECT_TRUE(svc().FolderExists(temporary)) << temporary;
  const std::string file = temporary + "varnel-contract.tmp";
  svc().WriteWholeFile(file, "t");
  EXPECT_TRUE(svc().FileExists(file));
  EXPECT_TRUE(svc().RemoveFile(file));
}

// Catches: a system folder given with a final "\" or as no full path, so
// the interpreter's path built on it names some other file.
TEST_F(ServicesContract, SystemFolderIsAFullPathWithoutFinalBackslash) {
  const std::string folder = svc().SystemFolder();
  // More than three characters, so the folder is not just a drive root, with ":\" at index 1.
  ASSERT_GT(folder.size(), 3u);
  EXPECT_EQ(folder.substr(1, 2), ":\\") << folder;
  EXPECT_FALSE(svc().EndsWithBackslash(folder)) << folder;
}

// Catches: plain ASCII altered on its way to the command interpreter (batch
// syntax such as "%", quotes and "\" mangled, a NUL appended, a byte lost).
TEST_F(ServicesContract, CommandInterpreterTextKeepsPlainAscii) {
  std::string ascii = "\r\n\t";
  // CR, LF and tab, plus every printable character from space to "~", must come back byte for
  // byte.
  for (char c = ' '; c <= '~'; ++c) ascii += c;
  EXPECT_EQ(svc().CommandInterpreterText(ascii), ascii);
  EXPECT_EQ(svc().CommandInterpreterText(""), "");
}

// --- Current folder: relative paths resolved elsewhere, or not expanded in messages ---

TEST_F(ServicesContract, RelativePathsStartInCurrentFolder) {
  // After this call, relative paths resolve against the test folder, and error messages show the
  // full path.
  ASSERT_TRUE(svc().SetCurrentFolder(folder()));
  EXPECT_EQ(svc().CurrentFolder(), folder());
  svc().WriteWholeFile("relative.txt", "r");
  EXPECT_TRUE(svc().FileExists(In("relative.txt")));
  try {
    svc().CreateNewFile("missing\\x.txt");
    ADD_FAILURE() << "no error raised";
  } catch (const FileCreateError& error) {
    EXPECT_TRUE(Begins(error.what(), "Cannot create file \"" + In("missing\\x.txt") + "\". "));
  }
  // A failed change leaves the current folder as it was.
  EXPECT_FALSE(svc().SetCurrentFolder(In("missing")));
  EXPECT_EQ(svc().CurrentFolder(), folder());
}

// --- Path texts: the wrong separator taken ---

TEST_F(ServicesContract, PathTextsSplitAtLastSeparator) {
  EXPECT_EQ(svc().FolderPart("C:\\Program Files\\App\\app.exe"), "C:\\Program Files\\App\\");
  EXPECT_EQ(svc().FileNamePart("C:\\Program Files\\App\\app.exe"), "app.exe");
  // With no separator, the folder part is empty. In "D:app.exe" the ":" also ends the folder part
  // for FileNamePart.
  EXPECT_EQ(svc().FolderPart("app.exe"), "");
  EXPECT_EQ(svc().FileNamePart("D:app.exe"), "app.exe");
}

}  // namespace
}  // namespace varnel::contract
