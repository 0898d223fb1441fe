#pragma once
// Compresses the product's files on every core and hands their zlib streams
// to one writer in the files' order. Each file is cut into pieces of a fixed
// size that workers deflate independently (see Deflate.h), so the streams are
// the same bytes whatever the number of workers, and memory stays bounded
// whatever the size of a file: workers run only a few MiB ahead of the writer.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "ProductTree.h"

namespace varnel {

// The plain bytes one piece covers; the last piece of a file may be shorter.
inline constexpr uint64_t kCompressionPiece = 1024 * 1024;

// The next bytes of one file's stream, as the writer gets them.
struct StreamPiece {
  std::span<const uint8_t> bytes;
  uint64_t plainSize = 0;  // how many of the file's own bytes they hold
  bool fileDone = false;   // the file's stream ends with them
};
using PieceSink = std::function<void(const StreamPiece&)>;

// Every file's stream goes to sink, piece by piece, file after file; sink runs
// on the calling thread. workers 0 means DefaultWorkers(). Throws the first
// failure in file order ("cannot read <file>", "<file> changed while it was
// being packed") or whatever sink throws; either way every worker has stopped
// when it returns or throws, and nothing after the failure reached sink.
void CompressFiles(const std::vector<ProductFile>& files, unsigned workers, const PieceSink& sink);

// One worker per core, unless the environment's VARNEL_THREADS names a
// positive number: a way to compare with a one-core run.
unsigned DefaultWorkers();

}  // namespace varnel
