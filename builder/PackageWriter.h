#pragma once
// Writes an installer: the stub, the start marker, and the scrambled package
// with its control block, blocks and the byte that balances the checksum.

#include <cstdint>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Manifest.h"
#include "ProductTree.h"

namespace varnel {

using ControlLines = std::vector<std::pair<std::string, std::string>>;

// The control block's text from the start marker's end through the separator.
std::string ControlBlockText(const ControlLines& lines);

struct PackProgress {
  uint64_t bytesDone = 0, bytesTotal = 0;
  size_t filesDone = 0, filesTotal = 0;
};
using ProgressFn = std::function<void(const PackProgress&)>;

// Throws std::runtime_error when the stub holds the start marker (an
// installer given as the stub): the installer would find that package; and
// when the stub is signed: signing comes after packing.
void CheckStub(std::span<const uint8_t> stub);

// Everything but the product files is read before the first byte is written.
// The files are compressed by `workers` threads (0: DefaultWorkers()) and
// written in order; the bytes do not depend on how many there are. Progress
// is reported as the files' bytes are written. Throws std::runtime_error on
// unreadable input or when a file changes size; out then holds a partial
// installer, which the caller must not keep. Nothing is written when the
// format cannot hold the product: its files and the uninstaller past
// 2 GiB - 1 bytes, or a control block past kMaxControlBlockBytes.
void WritePackage(const Manifest& manifest, const std::vector<ProductFile>& files,
                  std::span<const uint8_t> stub, std::ostream& out, const ProgressFn& progress = {},
                  unsigned workers = 0);

}  // namespace varnel
