#pragma once
// Walks the data blocks of an opened package in their fixed order, for the
// builder's list, verify and extract commands and for tests.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "package/BlockReaders.h"
#include "package/ControlList.h"
#include "package/PayloadImage.h"

namespace varnel {

enum class BlockKind { Image, Text, File };

struct Block {
  BlockKind kind;
  std::string name;     // control key, or the file's relative path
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

// Reads every block from the image position (the package's data start).
// withFiles false stops after the licence text, as in an uninstaller copy.
// Throws std::runtime_error naming the block on the first fault.
PackageBlocks WalkBlocks(PayloadImage& image, const ControlList& controls, bool withFiles,
                         const SinkFor& sinkFor);

// A sink that keeps nothing, for walks that only check.
ByteSink& DiscardingSink();

}  // namespace varnel
