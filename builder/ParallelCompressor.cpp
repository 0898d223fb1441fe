#include "ParallelCompressor.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "Deflate.h"

namespace varnel {
namespace {

struct Piece {
  size_t file;
  uint64_t offset;
  size_t size;
  bool last;
};

// Every file is at least one piece: an empty file still has its stream.
std::vector<Piece> SplitIntoPieces(const std::vector<ProductFile>& files) {
  std::vector<Piece> pieces;
  for (size_t i = 0; i < files.size(); ++i) {
    uint64_t offset = 0;
    do {
      const size_t size = static_cast<size_t>(std::min(kCompressionPiece, files[i].size - offset));
      pieces.push_back({i, offset, size, offset + size == files[i].size});
      offset += size;
    } while (offset < files[i].size);
  }
  return pieces;
}

// A piece's stream bytes (led by the stream's header in a file's first piece)
// and the Adler-32 of its plain bytes, or why it could not be made.
struct Result {
  bool ready = false;
  std::vector<uint8_t> bytes;
  uint32_t adler = 0;
  std::exception_ptr error;
};

// Reads the piece with the history before it into buffer; returns the
// history's length. The file must still have the size it was listed with.
size_t ReadPiece(const ProductFile& file, const Piece& piece, std::vector<uint8_t>& buffer) {
  const uint64_t start = piece.offset - std::min<uint64_t>(piece.offset, kDeflateHistory);
  std::ifstream in(file.source, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.source.string());
  buffer.resize(static_cast<size_t>(piece.offset - start) + piece.size);
  in.seekg(static_cast<std::streamoff>(start));
  in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
  if (static_cast<size_t>(in.gcount()) != buffer.size() ||
      (piece.last && in.peek() != std::ifstream::traits_type::eof()))
    throw std::runtime_error(file.source.string() + " changed while it was being packed");
  return static_cast<size_t>(piece.offset - start);
}

Result CompressPiece(const ProductFile& file, const Piece& piece, std::vector<uint8_t>& buffer) {
  Result result;
  try {
    const size_t history = ReadPiece(file, piece, buffer);
    const std::span<const uint8_t> read(buffer);
    if (piece.offset == 0) result.bytes.assign(std::begin(kZlibHeader), std::end(kZlibHeader));
    DeflatePiece(read.first(history), read.subspan(history), piece.last, result.bytes);
    result.adler = Adler32(read.subspan(history));
  } catch (...) {
    result.error = std::current_exception();
  }
  result.ready = true;
  return result;
}

// How far workers may run ahead of the writer, per worker: in plain bytes,
// which bounds memory, and in pieces, which bounds the bookkeeping of many
// empty or tiny files. Counting bytes rather than pieces lets the others go
// on through small files while one worker deflates a large piece.
constexpr uint64_t kAheadBytes = 4 * kCompressionPiece;
constexpr size_t kAheadPieces = 256;

// Workers take pieces in order while the pieces taken and not yet handed to
// the writer stay within the limits; each result waits in its place in that
// queue until the writer takes it.
class Pool {
 public:
  Pool(const std::vector<ProductFile>& files, const std::vector<Piece>& pieces, unsigned workers)
      : files_(files), pieces_(pieces), maxBytes_(kAheadBytes * workers), maxPieces_(kAheadPieces * workers) {
    try {
      for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
    } catch (...) {
      Stop();
      throw;
    }
  }
  ~Pool() { Stop(); }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // Waits for the next piece in order.
  Result Take() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !ahead_.empty() && ahead_.front().ready; });
    Result result = std::move(ahead_.front());
    ahead_.pop_front();
    aheadBytes_ -= pieces_[taken_++].size;
    lock.unlock();
    changed_.notify_all();
    return result;
  }

 private:
  bool MayTakeNext() const {
    return ahead_.empty() || (aheadBytes_ + pieces_[next_].size <= maxBytes_ && ahead_.size() < maxPieces_);
  }

  void Work() {
    std::vector<uint8_t> buffer;
    for (;;) {
      size_t index;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || next_ == pieces_.size() || MayTakeNext(); });
        if (stop_ || next_ == pieces_.size()) return;
        index = next_++;
        ahead_.emplace_back();
        aheadBytes_ += pieces_[index].size;
      }
      Result result = CompressPiece(files_[pieces_[index].file], pieces_[index], buffer);
      {
        std::lock_guard lock(mutex_);
        ahead_[index - taken_] = std::move(result);
      }
      changed_.notify_all();
    }
  }

  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  const std::vector<ProductFile>& files_;
  const std::vector<Piece>& pieces_;
  const uint64_t maxBytes_;
  const size_t maxPieces_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Result> ahead_;  // pieces taken_ up to next_
  uint64_t aheadBytes_ = 0;
  size_t next_ = 0, taken_ = 0;
  bool stop_ = false;
};

}  // namespace

void CompressFiles(const std::vector<ProductFile>& files, unsigned workers, const PieceSink& sink) {
  const std::vector<Piece> pieces = SplitIntoPieces(files);
  if (workers == 0) workers = DefaultWorkers();
  Pool pool(files, pieces, static_cast<unsigned>(std::min<size_t>(workers, pieces.size())));
  uint32_t adler = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    Result result = pool.Take();
    if (result.error) std::rethrow_exception(result.error);
    const Piece& piece = pieces[i];
    adler = piece.offset == 0 ? result.adler : Adler32Combine(adler, result.adler, piece.size);
    if (piece.last) AppendZlibTrailer(adler, result.bytes);
    sink({result.bytes, piece.size, piece.last});
  }
}

unsigned DefaultWorkers() {
  if (const char* text = std::getenv("VARNEL_THREADS")) {
    unsigned count = 0;
    const char* end = text + std::strlen(text);
    if (std::from_chars(text, end, count).ptr == end && count > 0) return count;
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace varnel
