#pragma once
// Small packages for tests: a product on disk packed by the real builder, and
// hand-assembled packages for layouts the builder would never write.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "Manifest.h"

namespace varnel::test {

// A fresh folder under the system's temporary folder, removed again.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& file, std::span<const uint8_t> bytes);
void WriteFile(const std::filesystem::path& file, const std::string& text);
std::vector<uint8_t> ReadFile(const std::filesystem::path& file);

// Writes a sample product (a program in a sub-folder, a text file, an empty
// file), two pictures, an RTF about text and a plain licence into folder.
Manifest WriteSampleProduct(const std::filesystem::path& folder);

// A stand-in stub: some bytes that do not contain the start marker.
std::vector<uint8_t> FakeStub();

// The installer the builder makes for manifest on stub.
std::vector<uint8_t> Pack(const Manifest& manifest, std::span<const uint8_t> stub);

// stub + start marker + plain scrambled as a package, with a final byte that
// balances the checksum when balance is set.
std::vector<uint8_t> Assemble(std::span<const uint8_t> stub, const std::string& plain, bool balance = true);

// n pseudo-random bytes, the same for the same seed: data that does not compress.
std::vector<uint8_t> Noise(size_t n, uint32_t seed);

// data as one zlib stream, the form of every compressed block.
std::string Compressed(std::span<const uint8_t> data);

// The offset right after the licence text, as the walk of the block sequence finds
// it: how much of the installer an uninstaller copy keeps.
int64_t LicenceEnd(const std::vector<uint8_t>& installer);

}  // namespace varnel::test
