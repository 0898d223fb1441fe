/*
 * Builds the terminal progress callback. It prints once per whole percent of bytes packed, and
 * always once more when the file count completes.
 */
#include "ProgressLine.h"

#include <ostream>

namespace varnel {

ProgressFn ProgressLine(std::ostream& terminal) {
  // shown starts at ~0ull, which no percent equals, so the first call prints.
  return [&terminal, shown = ~0ull](const PackProgress& p) mutable {
    if (p.bytesTotal < 64u * 1024 * 1024) return;  // small packs finish before a line helps
    const uint64_t percent = p.bytesDone * 100 / p.bytesTotal;
    const bool done = p.filesDone == p.filesTotal;
    if (percent == shown && !done) return;
    shown = percent;
    terminal << "\rpacking: " << percent << "% (" << p.filesDone << "/" << p.filesTotal << " files)"
             << (done ? "\n" : "") << std::flush;
  };
}

}  // namespace varnel
