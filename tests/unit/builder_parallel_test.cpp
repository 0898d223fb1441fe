// Packing on several threads: the installer's bytes do not depend on the
// number of workers, every file still comes back exactly, and a file that
// fails stops the pack with its own name and leaves no installer behind.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "Commands.h"
#include "PackageWriter.h"
#include "ParallelCompressor.h"
#include "ProductTree.h"
#include "support/PackageFixture.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// Bytes that repeat across piece boundaries, so a piece deflated without the
// right bytes before it would come back wrong, with noise that keeps them
// from collapsing into nothing.
std::string Content(size_t size, uint32_t seed) {
  std::string phrase(3000, '\0');
  for (char& c : phrase) c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
  std::string text(size, '\0');
  for (size_t i = 0; i < size; ++i) {
    seed = seed * 1103515245 + 12345;
    text[i] = (seed >> 16) % 64 == 0 ? static_cast<char>(seed >> 24) : phrase[i % phrase.size()];
  }
  return text;
}

std::string Pack(const Manifest& manifest, const std::vector<ProductFile>& files, unsigned workers,
                 std::vector<PackProgress>* seen = nullptr) {
  std::ostringstream out;
  const std::vector<uint8_t> stub = test::FakeStub();
  ProgressFn progress;
  if (seen) progress = [seen](const PackProgress& p) { seen->push_back(p); };
  WritePackage(manifest, files, stub, out, progress, workers);
  return out.str();
}

// Catches: installer bytes that depend on the number of workers or on which
// finished first; a large file's pieces joined into a stream that does not
// give the file back (wrong history, lost flush, wrong checksum); progress
// that counts pieces wrongly.
TEST(ParallelPack, SameBytesWhateverTheWorkersAndEveryFileBack) {
  test::TempFolder folder;
  const Manifest manifest = test::WriteSampleProduct(folder.path());
  const fs::path product = folder.path() / "product";
  for (int i = 0; i < 150; ++i)
    test::WriteFile(product / ("many" + std::to_string(i % 7)) / ("f" + std::to_string(i)),
                    Content(i % 10 == 0 ? 0 : static_cast<size_t>(i) * 97, i));
  const size_t piece = static_cast<size_t>(kCompressionPiece);
  for (size_t size : {piece, piece + 1, 2 * piece + piece / 2})
    test::WriteFile(product / "large" / std::to_string(size), Content(size, static_cast<uint32_t>(size)));
  std::ostringstream warnings;
  const std::vector<ProductFile> files = ListProduct(product, manifest.codePage, warnings);

  std::vector<PackProgress> seen;
  const std::string one = Pack(manifest, files, 1, &seen);
  for (unsigned workers : {2u, 5u}) EXPECT_TRUE(Pack(manifest, files, workers) == one) << workers << " workers";
  ASSERT_FALSE(seen.empty());
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i].bytesDone, seen[i - 1].bytesDone);
  EXPECT_EQ(seen.back().bytesDone, seen.back().bytesTotal);
  EXPECT_EQ(seen.back().filesDone, files.size());

  const fs::path setup = folder.path() / "setup.exe", extracted = folder.path() / "out";
  test::WriteFile(setup, one);
  std::ostringstream out, err;
  ASSERT_EQ(ExtractCommand(setup.string(), extracted.string(), out, err), 0) << err.str();
  for (const ProductFile& file : files) {
    const fs::path relative = fs::relative(file.source, product);
    EXPECT_TRUE(test::ReadFile(extracted / relative) == test::ReadFile(file.source)) << relative;
  }
}

// Catches: an error reported for whichever file a worker reached first
// instead of the first in the product's order; a worker's error or a writer's
// failure leaving threads running or hanging the pack; a file changed since
// it was listed packed with the wrong size.
TEST(ParallelPack, FirstFailingFileInOrderStopsThePack) {
  test::TempFolder folder;
  const fs::path product = folder.path() / "product";
  const size_t piece = static_cast<size_t>(kCompressionPiece);
  std::vector<ProductFile> files;
  for (int i = 0; i < 12; ++i) {
    const fs::path source = product / ("f" + std::to_string(i));
    test::WriteFile(source, Content(i == 3 ? 3 * piece : 1000, i));
    files.push_back({"f" + std::to_string(i), source, fs::file_size(source)});
  }
  struct Case {
    const char* what;
    size_t file;        // the first to fail, with a later one failing as well
    uint64_t listedAs;  // the size it was listed with, or 0 to remove it
  } cases[] = {
      {"removed", 2, 0},
      {"grew", 5, 999},
      {"shrank in a later piece", 3, 3 * piece + 1},
  };
  for (const Case& c : cases) {
    std::vector<ProductFile> listed = files;
    const fs::path moved = folder.path() / "moved";
    if (c.listedAs == 0) fs::rename(listed[c.file].source, moved);
    else listed[c.file].size = c.listedAs;
    listed.back().size = 1;  // fails too, and a worker may reach it first
    const std::string name = listed[c.file].source.string();
    size_t reached = 0;
    try {
      CompressFiles(listed, 4, [&](const StreamPiece& p) { reached += p.fileDone; });
      ADD_FAILURE() << c.what << ": packed";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), c.listedAs == 0 ? "cannot read " + name : name + " changed while it was being packed");
    }
    EXPECT_EQ(reached, c.file) << c.what;
    if (c.listedAs == 0) fs::rename(moved, listed[c.file].source);
  }
  // The writer failing stops the workers as well.
  EXPECT_THROW(CompressFiles(files, 4, [](const StreamPiece&) { throw std::runtime_error("disk full"); }),
               std::runtime_error);
}

// Catches: a pack that fails while writing product files leaving a partial
// installer under the output's name or its working name.
TEST(ParallelPack, FailureWhileWritingLeavesNoInstaller) {
  test::TempFolder folder;
  test::WriteSampleProduct(folder.path());
  const fs::path product = folder.path() / "product", vanishing = product / "zz-vanishing";
  test::WriteFile(product / "a-large", Content(8 * static_cast<size_t>(kCompressionPiece), 1));
  test::WriteFile(vanishing, Content(5000, 2));
  const fs::path stub = folder.path() / "stub.exe", setup = folder.path() / "setup.exe";
  test::WriteFile(stub, test::FakeStub());
  // One worker runs no more than a few pieces ahead of the writer, so the
  // last file is still unread when the first piece has been written.
  setenv("VARNEL_THREADS", "1", 1);
  std::ostringstream out, err;
  const int code = PackCommand((folder.path() / "manifest.txt").string(), stub.string(), setup.string(), out, err,
                               [&](const PackProgress&) { fs::remove(vanishing); });
  unsetenv("VARNEL_THREADS");
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.str().find("cannot read " + vanishing.string()), std::string::npos) << err.str();
  EXPECT_FALSE(fs::exists(setup));
  EXPECT_FALSE(fs::exists(setup.string() + ".partial"));
}

}  // namespace
}  // namespace varnel
