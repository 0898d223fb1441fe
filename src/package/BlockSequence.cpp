/*
 * Walks a package's data blocks in their fixed order, leading blocks first and then file blocks,
 * reading each one at the image position through ReadBlock. ReadBlock hands the block's bytes to
 * the sink the caller picks for it and records where the block lay. Sizes come from the control
 * list; a size that is not a number, or a read that fails, throws a std::runtime_error naming the
 * block. RefuseOversizedProduct checks the sum of the declared sizes before any file block is
 * read.
 */
#include "package/BlockSequence.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

#include "package/Errors.h"
#include "package/FileEntry.h"

namespace varnel {
namespace {

class Discard : public ByteSink {
 public:
  void Write(const uint8_t*, size_t) override {}
};

void ReadBlock(PayloadImage& image, Block& block, const SinkFor& sinkFor, PackageBlocks& result) {
  block.offset = image.Position();
  try {
    ByteSink& sink = sinkFor(block);
    if (IsCompressed(block.kind)) {
      InflateBlock(image, sink, block.size);
    } else {
      const std::string text = ReadRawBlock(image, block.size);
      sink.Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
  } catch (const std::exception& e) {
    throw std::runtime_error(block.name + " (offset " + std::to_string(block.offset) + "): " + e.what());
  }
  // stored is what the read consumed: for a compressed block the whole stream through its trailer,
  // for a text exactly size bytes. The block is listed only once it has been read whole.
  block.stored = image.Position() - block.offset;
  result.blocks.push_back(block);
}

int32_t DeclaredSize(const std::string& key, const std::string& text) {
  try {
    return ToInt32(text);
  } catch (const std::exception& e) {
    throw std::runtime_error(key + ": " + e.what());
  }
}

}  // namespace

void RefuseOversizedProduct(const ControlList& controls, int32_t count) {
  int64_t total = 0;
  for (int32_t i = 1; i <= count; ++i) {
    const std::optional<int32_t> size = ParseInt32(SplitFileEntry(controls.Value(NumberedKey(keys::FileEntry, i))).sizeText);
    if (!size) return;
    // Summed in 64 bits, with negative sizes counting as 0: two entries of 1500000000 reach
    // 3000000000 and throw before any file block is read.
    total += std::max(*size, 0);
    if (total > std::numeric_limits<int32_t>::max())
      throw DamagedBlock("The installer is damaged: its files add up to more than 2 GiB - 1 bytes");
  }
}

ByteSink& DiscardingSink() {
  static Discard discard;
  return discard;
}

PackageBlocks WalkBlocks(PayloadImage& image, const ControlList& controls, bool withFiles,
                         const SinkFor& sinkFor) {
  PackageBlocks result;
  for (const LeadingBlock& leading : kLeadingBlocks) {
    const std::string value = controls.Value(leading.sizeKey);
    if (!IsPresent(leading, value)) continue;
    Block block{leading.kind, std::string(leading.sizeKey)};
    block.size = DeclaredSize(block.name, value);
    ReadBlock(image, block, sinkFor, result);
  }
  // The position right after the last leading block; when withFiles is false, the walk ends here.
  result.uninstallerSize = image.Position();
  if (!withFiles) return result;
  const int32_t count = DeclaredSize(std::string(keys::Filecount), controls.Value(keys::Filecount));
  RefuseOversizedProduct(controls, count);
  for (int32_t i = 1; i <= count; ++i) {
    const std::string key = NumberedKey(keys::FileEntry, i);
    const FileEntry entry = SplitFileEntry(controls.Value(key));
    Block block{BlockKind::File, entry.path};
    block.size = DeclaredSize(key, entry.sizeText);
    ReadBlock(image, block, sinkFor, result);
  }
  return result;
}

}  // namespace varnel
