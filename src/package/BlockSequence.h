#pragma once
// The order of the data blocks after the control block: the leading blocks
// of kLeadingBlocks in that order, then one file block per file entry, f1 up
// to f<Filecount>. The builder writes in this order, and its walk, start-up
// and the fuzzer read in it; none of them lists the blocks on its own.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "package/BlockReaders.h"
#include "package/ControlList.h"
#include "package/Layout.h"
#include "package/PayloadImage.h"

namespace varnel {

enum class BlockKind { Image, Text, File };

// Pictures and files are zlib streams; texts are stored raw.
constexpr bool IsCompressed(BlockKind kind) { return kind != BlockKind::Text; }

// A block ahead of the file blocks and the key that gives its size.
struct LeadingBlock {
  std::string_view sizeKey;
  BlockKind kind;
};

inline constexpr std::array<LeadingBlock, 4> kLeadingBlocks = {{
    {keys::Splash, BlockKind::Image},
    {keys::Icon, BlockKind::Image},
    {keys::infoAbout, BlockKind::Text},
    {keys::infoInstall, BlockKind::Text},
}};

// Pictures are decoration and may be left out: an empty size value means no
// block, and the next one starts where it would have. The texts are always there.
constexpr bool MayBeLeftOut(BlockKind kind) { return kind == BlockKind::Image; }

constexpr bool IsPresent(const LeadingBlock& block, std::string_view sizeText) {
  return !MayBeLeftOut(block.kind) || !sizeText.empty();
}

// One block as a walk found it.
struct Block {
  BlockKind kind;
  std::string name;     // size key, or the file's relative path
  int64_t offset = 0;   // file offset of its first byte
  int32_t size = 0;     // declared (decompressed) size
  int64_t stored = 0;   // bytes it takes in the file
};

struct PackageBlocks {
  std::vector<Block> blocks;
  int64_t uninstallerSize = 0;  // offset right after the licence text
};

// Where a block's decompressed bytes go; text blocks are handed over whole.
using SinkFor = std::function<ByteSink&(const Block&)>;

// Reads every block from the image position (the package's data start), for
// varnel's list, verify and extract, the fuzzer and tests. withFiles false
// stops after the leading blocks, as in an uninstaller copy.
// Throws std::runtime_error naming the block on the first fault.
PackageBlocks WalkBlocks(PayloadImage& image, const ControlList& controls, bool withFiles,
                         const SinkFor& sinkFor);

// The format counts the product in signed 32-bit numbers, so no package's
// file entries f1 to f<count> declare more than 2 GiB - 1 bytes in all. Throws
// DamagedBlock when they do, before a block is read for them. An entry that is
// absent or whose size is not a number ends the count: reading that entry
// refuses it in its turn.
void RefuseOversizedProduct(const ControlList& controls, int32_t count);

// A sink that keeps nothing, for walks that only check.
ByteSink& DiscardingSink();

}  // namespace varnel
