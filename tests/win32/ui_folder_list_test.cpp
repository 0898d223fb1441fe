// The folder list on the real platform: the form in which Windows reports a
// folder it has entered, and what it lists below it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "contract/ServicesBench.h"
#include "ui/FolderList.h"

namespace varnel {
namespace {

class Win32FolderListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bench_ = contract::MakeServicesBench("FolderList");
    startFolder_ = svc().CurrentFolder();
  }
  void TearDown() override { svc().SetCurrentFolder(startFolder_); }

  Services& svc() { return bench_->services(); }
  std::string In(const std::string& name) const { return bench_->Folder() + "\\" + name; }

  std::unique_ptr<contract::ServicesBench> bench_;
  std::string startFolder_;
};

// Catches: a final "\" or another spelling of the caller's kept as the
// opened folder, so BaseFolder and the label would differ from what the
// list shows; files listed as folders; a failed opening that moves anything.
TEST_F(Win32FolderListTest, OpensInThePlatformsFormAndListsSubFolders) {
  for (const char* folder : {"Deep", "Deep\\beta", "Deep\\Alpha"}) ASSERT_TRUE(svc().CreateFolder(In(folder)));
  svc().WriteWholeFile(In("Deep\\file.txt"), "f");
  int changes = 0;
  FolderList list(svc(), [&] { ++changes; });

  list.Open(In("Deep") + "\\");
  EXPECT_EQ(list.Opened(), In("Deep"));
  EXPECT_EQ(svc().CurrentFolder(), In("Deep"));
  EXPECT_EQ(changes, 1);

  std::vector<std::string> subFolders;
  for (const FolderList::Row& row : list.Rows())
    if (row.depth == 3) subFolders.push_back(row.name);  // C:\, the test folder, Deep, then these
  EXPECT_EQ(subFolders, (std::vector<std::string>{"Alpha", "beta"}));
  EXPECT_EQ(list.Rows().front().path, "C:\\");

  EXPECT_THROW(list.Open(In("missing")), FolderOpenError);
  EXPECT_EQ(list.Opened(), In("Deep"));
  EXPECT_EQ(svc().CurrentFolder(), In("Deep"));
  EXPECT_EQ(changes, 1);

  list.ChooseDrive('C');
  EXPECT_EQ(list.Opened(), In("Deep"));  // the drive's last folder, not its root
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace varnel
