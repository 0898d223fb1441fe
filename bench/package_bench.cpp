// Descrambling with the checksum, the marker search and inflating, measured
// against memcpy over the same amount of memory in the same run, so the
// figures compare across machines and under Wine.
//
//   package_bench [--benchmark_filter=...]    VARNEL_BENCH_MIB sets the image size (default 256)

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "package/BlockReaders.h"
#include "package/Layout.h"
#include "package/Package.h"
#include "package/Scramble.h"
#include "support/ReferenceScramble.h"

namespace {

// The size comes in MiB from VARNEL_BENCH_MIB, 256 when it is unset, so the default image is 256 *
// 1024 * 1024 = 268435456 bytes.
size_t ImageBytes() {
  const char* mib = std::getenv("VARNEL_BENCH_MIB");
  return static_cast<size_t>(mib ? std::atoi(mib) : 256) * 1024 * 1024;
}

// Pseudo-random bytes: the worst case for nothing, the typical case for
// compressed payloads, which is what a package mostly holds.
std::vector<uint8_t>& Image() {
  // Built once, on the first call, and shared by every benchmark, so each one measures the same
  // bytes. The fixed seed gives the same content in every run.
  static std::vector<uint8_t> image = [] {
    std::vector<uint8_t> v(ImageBytes());
    uint32_t seed = 12345;
    // Each step advances a linear congruential generator and keeps bits 24 to 31, because the low
    // bits of such a generator repeat with short periods.
    for (uint8_t& b : v) b = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
    return v;
  }();
  return image;
}

// The copy buffer is allocated before the timed loop, so only the copying is measured.
// DoNotOptimize and ClobberMemory keep the compiler from dropping a copy whose result is never
// read.
void Memcpy(benchmark::State& state) {
  std::vector<uint8_t>& image = Image();
  std::vector<uint8_t> copy(image.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), image.data(), image.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  // Reporting bytes, as every benchmark here does, gives each run a bytes_per_second counter,
  // which RatioReporter collects.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
}

void DescrambleChecksum(benchmark::State& state) {
  std::vector<uint8_t>& image = Image();
  // Each iteration descrambles the whole shared image with key 0. The result goes to DoNotOptimize
  // so the work cannot be discarded.
  for (auto _ : state) benchmark::DoNotOptimize(varnel::ApplyScrambleKey(image, 0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
}

void DescrambleByteLoop(benchmark::State& state) {
  std::vector<uint8_t>& image = Image();
  // The same image and key pass through the test support's reference routine, so this figure and
  // DescrambleChecksum's compare directly.
  for (auto _ : state) benchmark::DoNotOptimize(varnel::test::ReferenceApplyKey(image, 0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
}

// The marker at the very end: the search crosses the whole image.
void FindMarkerAtEnd(benchmark::State& state) {
  // A copy, because Image() is shared: writing the marker into it would change the input of the
  // other benchmarks.
  std::vector<uint8_t> bytes = Image();
  const std::string marker = varnel::StartMarker();
  // Overwrites the last marker.size() bytes, so the marker ends exactly at the image's last byte.
  std::memcpy(bytes.data() + bytes.size() - marker.size(), marker.data(), marker.size());
  varnel::PayloadImage image(std::move(bytes));
  for (auto _ : state) {
    int64_t position = 0;
    if (!varnel::FindMarker(marker, image, position)) state.SkipWithError("marker not found");
    benchmark::DoNotOptimize(position);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.Size()));
}

// Program-like data: repeated structures with variation, about 3:1 for zlib.
void Inflate(benchmark::State& state) {
  // Built once: 32 MiB of plain data, compressed by zlib at the default level. The pair holds the
  // compressed bytes and the plain size.
  static const std::pair<std::vector<uint8_t>, size_t> block = [] {
    std::vector<uint8_t> plain(32u * 1024 * 1024);
    uint32_t seed = 7;
    for (size_t i = 0; i < plain.size(); ++i) {
      seed = seed * 1664525u + 1013904223u;
      // (seed >> 28) takes 16 values, and 5 of them pick a random byte, so about 5/16 of the bytes
      // are random. The rest cycle through the 17-character literal by i % 17.
      plain[i] = (seed >> 28) < 5 ? static_cast<uint8_t>(seed >> 20) : static_cast<uint8_t>("MOV EAX, [EBP+8]\n"[i % 17]);
    }
    uLongf size = compressBound(plain.size());
    std::vector<uint8_t> packed(size);
    // compress2 replaces size with the real compressed length, and the resize drops the unused
    // tail of the buffer.
    compress2(packed.data(), &size, plain.data(), plain.size(), Z_DEFAULT_COMPRESSION);
    packed.resize(size);
    return std::make_pair(packed, plain.size());
  }();
  // The sink throws its output away, so only inflating is timed and not storing the result.
  class Discard : public varnel::ByteSink {
    void Write(const uint8_t*, size_t) override {}
  } sink;
  varnel::PayloadImage image(block.first);
  for (auto _ : state) {
    // Rewinds before each pass, so every iteration inflates the whole block from its start.
    image.Seek(0);
    varnel::InflateBlock(image, sink, static_cast<int32_t>(block.second));
  }
  // Counts the inflated size, 32 MiB per iteration, not the compressed input.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * block.second));
}

// Each benchmark runs for at least one second and is reported in milliseconds.
BENCHMARK(Memcpy)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(DescrambleChecksum)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(DescrambleByteLoop)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(FindMarkerAtEnd)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Inflate)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Keeps each benchmark's throughput for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Keyed by the benchmark's function name; the map keeps the final table in alphabetical order.
  std::map<std::string, double> bytesPerSecond;
  // Records each run's counter first, then hands the runs to ConsoleReporter, so the usual console
  // output is unchanged.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      auto it = run.counters.find("bytes_per_second");
      if (it != run.counters.end()) bytesPerSecond[run.run_name.function_name] = it->second;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // operator[] yields 0 when Memcpy was filtered out or reported no rate, and the ratio table is
  // then skipped.
  const double base = reporter.bytesPerSecond["Memcpy"];
  if (base <= 0) return 0;
  std::cout << "\nThroughput relative to memcpy of the same " << ImageBytes() / (1024 * 1024) << " MiB in this run:\n";
  for (const auto& [name, rate] : reporter.bytesPerSecond) {
    // A rate of 5e9 against a memcpy rate of 1e10 prints "5.00 GB/s  50.0%". Memcpy's own row
    // always shows 100.0%.
    std::cout << "  " << std::left << std::setw(32) << name << std::right << std::fixed << std::setprecision(2)
              << std::setw(8) << rate / 1e9 << " GB/s " << std::setw(7) << std::setprecision(1)
              << 100.0 * rate / base << "%\n";
  }
  return 0;
}
