// What the builder does with links and special files in the product folder:
// a package carries plain files only, so each of them is either packed as a
// faithful copy under its own name or refused with its path named, never
// dropped without a word.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <sstream>

#include "ProductTree.h"
#include "support/PackageFixture.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

void MakeSocket(const fs::path& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  close(fd);
}

struct LinkCase {
  const char* what;
  // Makes the layout: the product folder and, beside it, a folder of its own.
  std::function<void(const fs::path& product, const fs::path& elsewhere)> make;
  OutsideFileLinks links;
  std::vector<std::string> packed;  // the package's paths, when packed
  std::vector<std::string> refusal;  // else what the refusal must say, piece by piece
};

// Catches: a linked folder dropped silently or walked out of the product (or
// round in a loop), a file outside the product packed without the vendor's
// say-so, a link packed under the path of its target, and a device, fifo or
// socket skipped without a word or read as a file that never ends.
TEST(ProductLinks, FollowedWhereTheCopyIsFaithfulRefusedOtherwise) {
  const auto file = [](const fs::path& path) { test::WriteFile(path, std::string("shared")); };
  const LinkCase cases[] = {
      {"a linked folder leading inside the product is walked like a folder",
       [&](const fs::path& p, const fs::path&) {
         file(p / "real" / "a.txt");
         fs::create_directory_symlink("real", p / "alias");
       },
       OutsideFileLinks::Refuse, {"alias\\a.txt", "real\\a.txt"}, {}},
      {"a linked folder leading outside is refused",
       [&](const fs::path& p, const fs::path& e) {
         file(e / "a.txt");
         fs::create_directory_symlink(e, p / "ext");
       },
       OutsideFileLinks::Refuse, {}, {"cannot package \"ext\": it is a link to \"", "\", a folder outside the product folder"}},
      {"a linked folder leading outside is refused with links followed",
       [&](const fs::path& p, const fs::path& e) {
         file(e / "a.txt");
         fs::create_directory_symlink(e, p / "ext");
       },
       OutsideFileLinks::Follow, {}, {"cannot package \"ext\"", "\", a folder outside the product folder"}},
      {"a linked folder holding the link would never end",
       [&](const fs::path& p, const fs::path&) {
         file(p / "sub" / "a.txt");
         fs::create_directory_symlink("..", p / "sub" / "up");
       },
       OutsideFileLinks::Refuse, {}, {"cannot package \"sub/up\": it is a link to \"", "\", a folder that holds the link itself"}},
      {"a file link leading inside is packed under its own name",
       [&](const fs::path& p, const fs::path&) {
         file(p / "a.txt");
         fs::create_symlink("a.txt", p / "b.txt");
       },
       OutsideFileLinks::Refuse, {"a.txt", "b.txt"}, {}},
      {"a file link leading outside is refused",
       [&](const fs::path& p, const fs::path& e) {
         file(e / "real.txt");
         fs::create_directories(p / "docs");
         fs::create_symlink(e / "real.txt", p / "docs" / "link.txt");
       },
       OutsideFileLinks::Refuse, {},
       {"cannot package \"docs/link.txt\": it is a link to \"", "real.txt\", a file outside the product folder (--follow-links packs it)"}},
      {"a file link leading outside is packed under its own name when asked",
       [&](const fs::path& p, const fs::path& e) {
         file(e / "real.txt");
         fs::create_directories(p / "docs");
         fs::create_symlink(e / "real.txt", p / "docs" / "link.txt");
       },
       OutsideFileLinks::Follow, {"docs\\link.txt"}, {}},
      {"a link leading nowhere",
       [&](const fs::path& p, const fs::path&) { fs::create_symlink("missing.txt", p / "gone.txt"); },
       OutsideFileLinks::Follow, {}, {"cannot package \"gone.txt\": it is a link that leads nowhere"}},
      {"a fifo",
       [&](const fs::path& p, const fs::path&) { ASSERT_EQ(mkfifo((p / "pipe").c_str(), 0600), 0); },
       OutsideFileLinks::Follow, {}, {"cannot package \"pipe\": it is a fifo, which a package cannot carry"}},
      {"a socket", [&](const fs::path& p, const fs::path&) { MakeSocket(p / "sock"); }, OutsideFileLinks::Follow, {},
       {"cannot package \"sock\": it is a socket, which a package cannot carry"}},
      {"a link to a fifo",
       [&](const fs::path& p, const fs::path& e) {
         ASSERT_EQ(mkfifo((e / "pipe").c_str(), 0600), 0);
         fs::create_symlink(e / "pipe", p / "to-pipe");
       },
       OutsideFileLinks::Follow, {}, {"cannot package \"to-pipe\": it is a link to \"", "pipe\", a fifo, which a package cannot carry"}},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder folder;
    const fs::path product = folder.path() / "product", elsewhere = folder.path() / "elsewhere";
    fs::create_directories(product);
    fs::create_directories(elsewhere);
    c.make(product, elsewhere);
    std::ostringstream warnings;
    std::vector<std::string> packed;
    std::string refusal;
    try {
      for (const ProductFile& f : ListProduct(product, CodePage(CodePage::kDefault), warnings, c.links)) {
        packed.push_back(f.path);
        EXPECT_EQ(f.size, 6u) << f.path;  // the target's bytes, under the link's name
      }
    } catch (const std::runtime_error& e) {
      refusal = e.what();
    }
    EXPECT_EQ(packed, c.packed);
    EXPECT_EQ(refusal.empty(), c.refusal.empty()) << refusal;
    for (const std::string& piece : c.refusal) EXPECT_NE(refusal.find(piece), std::string::npos) << refusal;
  }
}

}  // namespace
}  // namespace varnel
