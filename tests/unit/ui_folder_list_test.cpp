// The chooser's folder list on the sandbox: what it shows and what opening
// a folder or choosing a drive does to it and to the current folder.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/PackageFixture.h"
#include "system/sandbox/SandboxServices.h"
#include "ui/FolderList.h"

namespace varnel {
namespace {

class FolderListTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"C:\\Work\\Deep\\beta", "C:\\Work\\Deep\\Alpha", "C:\\Work\\Deep\\gamma"})
      std::filesystem::create_directories(services.HostPath(folder));
    test::WriteFile(services.HostPath("C:\\Work\\Deep\\file.txt"), std::string("f"));
    services.AddDrive('D');
    std::filesystem::create_directories(services.HostPath("D:\\Data"));
  }
  test::TempFolder temp;
  SandboxServices services{temp.path()};
  int changes = 0;
  FolderList list{services, [this] { ++changes; }};
};

// Catches: a parent missing or out of order, files shown as folders, rows
// sorted by letter case, or the wrong row marked as the open one.
TEST_F(FolderListTest, ShowsParentsThenSortedSubFolders) {
  list.Open("C:\\Work\\Deep");
  struct Expected {
    const char* path;
    const char* name;
    int depth;
    bool opened;
  };
  const Expected expected[] = {
      {"C:\\", "C:\\", 0, false},
      {"C:\\Work", "Work", 1, false},
      {"C:\\Work\\Deep", "Deep", 2, true},
      {"C:\\Work\\Deep\\Alpha", "Alpha", 3, false},
      {"C:\\Work\\Deep\\beta", "beta", 3, false},
      {"C:\\Work\\Deep\\gamma", "gamma", 3, false},
  };
  const std::vector<FolderList::Row> rows = list.Rows();
  ASSERT_EQ(rows.size(), std::size(expected));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(expected[i].path);
    EXPECT_EQ(rows[i].path, expected[i].path);
    EXPECT_EQ(rows[i].name, expected[i].name);
    EXPECT_EQ(rows[i].depth, expected[i].depth);
    EXPECT_EQ(rows[i].opened, expected[i].opened);
  }
}

// Catches: the caller's form of a path kept (final "\", relative), a change
// event for a folder that is already open, or one raised for a failure.
TEST_F(FolderListTest, TakesTheFolderInItsOwnFormAndRaisesOnlyOnChange) {
  list.Open("C:\\Work\\");
  EXPECT_EQ(list.Opened(), "C:\\Work");
  list.Open("Deep");
  EXPECT_EQ(list.Opened(), "C:\\Work\\Deep");
  list.Open("C:\\Work\\Deep");
  EXPECT_EQ(changes, 2);
  EXPECT_THROW(list.Open("C:\\Work\\Missing"), FolderOpenError);
  EXPECT_EQ(list.Opened(), "C:\\Work\\Deep");
  EXPECT_EQ(services.CurrentFolder(), "C:\\Work\\Deep");
  EXPECT_EQ(changes, 2);
}

// Catches: a drive switch that opens the drive's root every time, or loses
// the folder last opened on the other drive.
TEST_F(FolderListTest, ChoosingADriveReturnsToItsLastFolder) {
  EXPECT_EQ(list.Drives(), (std::vector<char>{'C', 'D'}));
  list.Open("C:\\Work");
  list.ChooseDrive('D');
  EXPECT_EQ(list.Opened(), "D:\\");
  EXPECT_EQ(list.Drive(), 'D');
  list.Open("D:\\Data");
  list.ChooseDrive('C');
  EXPECT_EQ(list.Opened(), "C:\\Work");
  list.ChooseDrive('d');
  EXPECT_EQ(list.Opened(), "D:\\Data");
  EXPECT_EQ(services.CurrentFolder(), "D:\\Data");
}

// Catches: a drive whose remembered folder was removed staying unreachable
// for the rest of the session, the folder the list started in passed over
// for the root, and a drive that cannot be opened at all changing the list.
TEST_F(FolderListTest, ADriveWhoseFolderIsGoneOpensTheStartFolderThenTheRoot) {
  for (const char* folder : {"D:\\Data\\Start", "D:\\Data\\Later"})
    std::filesystem::create_directories(services.HostPath(folder));
  ASSERT_TRUE(services.SetCurrentFolder("D:\\Data\\Start"));
  FolderList started(services, [this] { ++changes; });

  started.Open("D:\\Data\\Later");
  started.Open("C:\\Work");
  std::filesystem::remove(services.HostPath("D:\\Data\\Later"));
  started.ChooseDrive('D');
  EXPECT_EQ(started.Opened(), "D:\\Data\\Start");

  started.Open("C:\\Work");
  std::filesystem::remove(services.HostPath("D:\\Data\\Start"));
  started.ChooseDrive('D');
  EXPECT_EQ(started.Opened(), "D:\\");
  EXPECT_EQ(services.CurrentFolder(), "D:\\");

  started.Open("C:\\Work");
  const int before = changes;
  std::filesystem::remove_all(services.HostPath("D:\\"));
  EXPECT_THROW(started.ChooseDrive('D'), FolderOpenError);
  EXPECT_EQ(started.Opened(), "C:\\Work");
  EXPECT_EQ(services.CurrentFolder(), "C:\\Work");
  EXPECT_EQ(changes, before);
}

}  // namespace
}  // namespace varnel
