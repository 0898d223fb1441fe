/*
 * Builds the packages and files the tests work on. Packages come two ways: Pack runs the real
 * builder over a product on disk, and Assemble appends a start marker and a scrambled region to a
 * stub by hand. TempFolder gives each test a folder under the temporary folder and deletes it on
 * destruction. WriteSampleProduct fills such a folder and reads back its manifest, which Pack then
 * takes. LicenceEnd reads a finished installer back through the same package reader and block walk
 * the other tests use.
 */
#include "support/PackageFixture.h"

#include <zlib.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "HostFile.h"
#include "PackageWriter.h"
#include "ProductTree.h"
#include "package/BlockSequence.h"
#include "package/Layout.h"
#include "package/Package.h"
#include "package/Scramble.h"
#include "support/TestJpeg.h"

namespace fs = std::filesystem;

namespace varnel::test {

TempFolder::TempFolder() {
  std::random_device seed;
  // The folder is named with one number drawn from random_device, and create_directories also
  // succeeds when the folder already exists.
  path_ = fs::temp_directory_path() / ("varnel-test-" + std::to_string(seed()));
  fs::create_directories(path_);
}

TempFolder::~TempFolder() {
  // The error_code overload keeps the destructor from throwing when something inside cannot be
  // removed.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void WriteFile(const fs::path& file, std::span<const uint8_t> bytes) {
  // A bare file name has no parent path, so this step is skipped instead of trying to create an
  // empty path.
  if (file.has_parent_path()) fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The stream is checked only after the write, so a failed open and a failed write both end in
  // this exception.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void WriteFile(const fs::path& file, const std::string& text) {
  WriteFile(file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::vector<uint8_t> ReadFile(const fs::path& file) { return ReadHostFile(file); }

Manifest WriteSampleProduct(const fs::path& folder) {
  WriteFile(folder / "splash.jpg", MakeTestJpeg(128, 296, 40));
  WriteFile(folder / "icon.jpg", MakeTestJpeg(48, 48, 200));
  WriteFile(folder / "about.rtf", std::string("{\\rtf1\\ansi {\\b Sample} tool.\\par}"));
  WriteFile(folder / "licence.txt", std::string("Use it well.\r\n"));
  std::string program(20000, '\0');
  // Each byte is (i * 7) % 251, so the program is not all zeros; for example, i = 36 gives 252 %
  // 251 = 1.
  for (size_t i = 0; i < program.size(); ++i) program[i] = static_cast<char>((i * 7) % 251);
  WriteFile(folder / "product" / "bin" / "tool.exe", program);
  WriteFile(folder / "product" / "readme.txt", std::string("Read me.\r\n"));
  WriteFile(folder / "product" / "empty.dat", std::string());
  WriteFile(folder / "manifest.txt", std::string(
      "AppName=Sample Tool\n"
      "TargetFolder=C:\\Program Files\\Sample Tool\n"
      "ExeName=bin\\tool.exe\n"
      "ExeShortCut=Sample Tool\n"
      "ShortcutName1=Read me\n"
      "ShortcutPath1=readme.txt\n"
      "Splash=splash.jpg\n"
      "Icon=icon.jpg\n"
      "About=about.rtf\n"
      "Licence=licence.txt\n"
      "Product=product\n"));
  return ReadManifest(folder / "manifest.txt");
}

std::vector<uint8_t> FakeStub() {
  const std::string text = "MZ fake stub, d>a>t>a> only in pieces s>t>a>r>t";
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> Pack(const Manifest& manifest, std::span<const uint8_t> stub) {
  std::ostringstream out, warnings;
  // The builder's warnings about the product tree are collected but thrown away.
  WritePackage(manifest, ListProduct(manifest.product, manifest.codePage, warnings), stub, out);
  const std::string bytes = out.str();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<uint8_t> Assemble(std::span<const uint8_t> stub, const std::string& plain, bool balance) {
  std::vector<uint8_t> region(plain.begin(), plain.end());
  // The balancing byte is computed over the plain text and appended before scrambling, so it is
  // scrambled along with the rest.
  if (balance) region.push_back(XorFold(region));
  ApplyScrambleKey(region, 0);
  std::vector<uint8_t> file(stub.begin(), stub.end());
  const std::string marker = StartMarker();
  file.insert(file.end(), marker.begin(), marker.end());
  file.insert(file.end(), region.begin(), region.end());
  return file;
}

std::vector<uint8_t> Noise(size_t n, uint32_t seed) {
  std::vector<uint8_t> v(n);
  // This is a linear congruential step, and only the top byte is kept because the low bits of such
  // a generator repeat quickly.
  for (uint8_t& b : v) b = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
  return v;
}

std::string Compressed(std::span<const uint8_t> data) {
  // compressBound is zlib's worst-case output size, so the buffer cannot overflow; compress stores
  // the real length in size, and the string is cut to that length.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress(reinterpret_cast<Bytef*>(out.data()), &size, data.data(), static_cast<uLong>(data.size())) != Z_OK)
    throw std::runtime_error("cannot compress a test block");
  out.resize(size);
  return out;
}

int64_t LicenceEnd(const std::vector<uint8_t>& installer) {
  PayloadImage image(installer);
  // The package is opened under the installer's name, not the uninstaller's, so its checksum is
  // not waived.
  PackageHeader header = OpenPackage(image, "setup.exe");
  // Every block's bytes go to the discarding sink; only the walk's computed uninstallerSize is
  // returned.
  return WalkBlocks(image, header.controls, false, [](const Block&) -> ByteSink& { return DiscardingSink(); })
      .uninstallerSize;
}

}  // namespace varnel::test
