/*
 * Writes product files to disk. ExtractFileBlock inflates one block through a sink that writes
 * into a newly created file. CopyRawToFile copies a file in 1 MiB chunks. Both report bytes
 * written after each kProgressStep or more, and once at the end.
 */
#include "install/FileBlockWriters.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "package/BlockReaders.h"
#include "package/PeCertificate.h"

namespace varnel {

namespace {

constexpr std::size_t kCopyChunk = std::size_t{1} << 20;

// Inflated bytes straight into the file, reporting as they go.
class ProgressFileSink final : public ByteSink {
 public:
  ProgressFileSink(File& file, const WriteProgress& progress) : file_(file), progress_(progress) {}

  void Write(const uint8_t* data, size_t size) override {
    file_.Write(data, size);
    written_ += static_cast<int64_t>(size);
    // Reporting only after a full step keeps many small writes from flooding the callback.
    if (written_ - reported_ >= kProgressStep) Report();
  }
  void Report() {
    reported_ = written_;
    if (progress_) progress_(written_);
  }

 private:
  File& file_;
  const WriteProgress& progress_;
  int64_t written_ = 0;
  int64_t reported_ = 0;
};

}  // namespace

// Failures surface as exceptions from file creation, inflation or writing; on return the result is
// always true.
bool ExtractFileBlock(Services& services, PayloadImage& image, std::string_view path, int32_t size,
                      const WriteProgress& progress) {
  const std::unique_ptr<File> file = services.CreateNewFile(path);
  ProgressFileSink sink(*file, progress);
  InflateBlock(image, sink, size);
  // Reports the tail written since the last step-sized report.
  sink.Report();
  return true;
}

bool CopyRawToFile(Services& services, File& source, std::string_view path, int64_t size,
                   const WriteProgress& progress) noexcept {
  int64_t copied = 0;
  bool complete = false;
  try {
    const std::unique_ptr<File> file = services.CreateNewFile(path);
    source.Seek(0);
    std::vector<uint8_t> buffer(kCopyChunk);
    int64_t reported = 0;
    while (copied < size) {
      const std::size_t want = static_cast<std::size_t>(std::min<int64_t>(size - copied, kCopyChunk));
      const std::size_t got = source.Read(buffer.data(), want);
      // A source shorter than size ends the loop, and complete then stays false.
      if (got == 0) break;
      // Only the first chunk, which starts the file, goes to DropCertificateEntry before it is
      // written.
      if (copied == 0) DropCertificateEntry({buffer.data(), got});
      file->Write(buffer.data(), got);
      copied += static_cast<int64_t>(got);
      if (progress && copied - reported >= kProgressStep) progress(reported = copied);
    }
    complete = copied == size;
  } catch (...) {
    // The copy only tells whether it succeeded.
  }
  // Progress is reported with the bytes copied so far, even after a failure. It has its own try
  // because the function is noexcept.
  try {
    if (progress) progress(copied);
  } catch (...) {
  }
  return complete;
}

}  // namespace varnel
