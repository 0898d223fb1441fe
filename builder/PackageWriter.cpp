#include "PackageWriter.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "package/BlockReaders.h"
#include "package/Layout.h"
#include "package/Scramble.h"

namespace varnel {
namespace {

std::vector<uint8_t> ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Scrambles what it is given, continuing the key across calls, and keeps the
// XOR of the plain bytes so the end can balance it.
class ScramblingWriter : public ByteSink {
 public:
  explicit ScramblingWriter(std::ostream& out) : out_(out) {}

  void Write(const uint8_t* data, size_t size) override {
    buffer_.assign(data, data + size);
    checksum_ ^= XorFold(buffer_);
    ApplyScrambleKey(buffer_, keyIndex_);
    keyIndex_ = (keyIndex_ + size) % ScrambleKey.size();
    out_.write(reinterpret_cast<const char*>(buffer_.data()), static_cast<std::streamsize>(size));
    if (!out_) throw std::runtime_error("cannot write the installer");
  }
  void Write(std::span<const uint8_t> data) { Write(data.data(), data.size()); }

  // One more byte equal to the running XOR brings it to zero.
  void Balance() {
    const uint8_t last = checksum_;
    Write(&last, 1);
  }

 private:
  std::ostream& out_;
  std::vector<uint8_t> buffer_;
  size_t keyIndex_ = 0;
  uint8_t checksum_ = 0;
};

// One zlib stream, fed in pieces.
class Deflater {
 public:
  explicit Deflater(ByteSink& out) : out_(out) {
    if (deflateInit(&stream_, Z_DEFAULT_COMPRESSION) != Z_OK) throw std::runtime_error("cannot start compression");
  }
  ~Deflater() { deflateEnd(&stream_); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  void Feed(std::span<const uint8_t> data, bool last) {
    stream_.next_in = const_cast<Bytef*>(data.data());
    stream_.avail_in = static_cast<uInt>(data.size());
    int status;
    do {
      stream_.next_out = buffer_.data();
      stream_.avail_out = static_cast<uInt>(buffer_.size());
      status = deflate(&stream_, last ? Z_FINISH : Z_NO_FLUSH);
      out_.Write(buffer_.data(), buffer_.size() - stream_.avail_out);
    } while (stream_.avail_out == 0 || (last && status != Z_STREAM_END));
  }

 private:
  ByteSink& out_;
  z_stream stream_{};
  std::array<uint8_t, 256 * 1024> buffer_;
};

std::vector<uint8_t> Compress(std::span<const uint8_t> data) {
  MemorySink sink;
  Deflater(sink).Feed(data, true);
  return std::move(sink.bytes);
}

void CompressFile(const ProductFile& file, ByteSink& out, PackProgress& state, const ProgressFn& progress) {
  std::ifstream in(file.source, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.source.string());
  Deflater deflater(out);
  std::vector<uint8_t> chunk(1024 * 1024);
  uint64_t done = 0;
  for (;;) {
    in.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
    const size_t got = static_cast<size_t>(in.gcount());
    done += got;
    const bool last = got < chunk.size();
    if (done > file.size || (last && done != file.size))
      throw std::runtime_error(file.source.string() + " changed while it was being packed");
    deflater.Feed({chunk.data(), got}, last);
    state.bytesDone += got;
    if (progress) progress(state);
    if (last) return;
  }
}

std::string ToText(uint64_t n) { return std::to_string(n); }

}  // namespace

std::string ControlBlockText(const ControlLines& lines) {
  // The first line is the start marker's own; keys begin after the first CR.
  std::string text = "\r\n";
  for (const auto& [key, value] : lines) text += key + "=" + value + "\r\n";
  // The CR LF after the end marker is the two-byte separator.
  return text + EndMarker() + "\r\n";
}

void WritePackage(const Manifest& manifest, const std::vector<ProductFile>& files,
                  std::span<const uint8_t> stub, std::ostream& out, const ProgressFn& progress) {
  const std::vector<uint8_t> splash = manifest.splash.empty() ? std::vector<uint8_t>() : ReadWhole(manifest.splash);
  const std::vector<uint8_t> icon = manifest.icon.empty() ? std::vector<uint8_t>() : ReadWhole(manifest.icon);
  const std::vector<uint8_t> about = ReadWhole(manifest.about);
  const std::vector<uint8_t> licence = ReadWhole(manifest.licence);
  if (about.empty() || licence.empty()) throw std::runtime_error("the about and licence texts must not be empty");
  const std::vector<uint8_t> splashBlock = splash.empty() ? splash : Compress(splash);
  const std::vector<uint8_t> iconBlock = icon.empty() ? icon : Compress(icon);

  PackProgress state;
  state.filesTotal = files.size();
  for (const ProductFile& file : files) state.bytesTotal += file.size;

  const std::string startMarker = StartMarker();
  if (std::search(stub.begin(), stub.end(), startMarker.begin(), startMarker.end()) != stub.end())
    throw std::runtime_error("the stub contains the start marker, so its package could never be found");
  auto controlLines = [&](uint64_t filebytes) {
    ControlLines lines = {{"AppName", manifest.appName}, {"TargetFolder", manifest.targetFolder},
                          {"ExeName", manifest.exeName}, {"ExeShortCut", manifest.exeShortCut}};
    for (size_t i = 0; i < manifest.shortcuts.size(); ++i) {
      lines.emplace_back("ShortcutName" + ToText(i + 1), manifest.shortcuts[i].name);
      lines.emplace_back("ShortcutPath" + ToText(i + 1), manifest.shortcuts[i].path);
    }
    if (!splash.empty()) lines.emplace_back("Splash", ToText(splash.size()));
    if (!icon.empty()) lines.emplace_back("Icon", ToText(icon.size()));
    lines.emplace_back("infoAbout", ToText(about.size()));
    lines.emplace_back("infoInstall", ToText(licence.size()));
    lines.emplace_back("Filecount", ToText(files.size()));
    lines.emplace_back("Filebytes", ToText(filebytes));
    for (size_t i = 0; i < files.size(); ++i)
      lines.emplace_back("f" + ToText(i + 1), "<" + files[i].path + "><" + ToText(files[i].size) + ">");
    return ControlBlockText(lines);
  };
  // The gauge counts the product's bytes and then the uninstaller's copy, whose
  // size depends on the digits of the total itself: settle it by repetition.
  auto uninstallerSize = [&](const std::string& control) {
    return stub.size() + startMarker.size() + control.size() + splashBlock.size() + iconBlock.size() +
           about.size() + licence.size();
  };
  uint64_t filebytes = state.bytesTotal;
  std::string control = controlLines(filebytes);
  while (state.bytesTotal + uninstallerSize(control) != filebytes) {
    filebytes = state.bytesTotal + uninstallerSize(control);
    control = controlLines(filebytes);
  }
  if (filebytes > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
    throw std::runtime_error("the product is larger than a package can count (2 GiB - 1 byte in all)");

  out.write(reinterpret_cast<const char*>(stub.data()), static_cast<std::streamsize>(stub.size()));
  out.write(startMarker.data(), static_cast<std::streamsize>(startMarker.size()));
  ScramblingWriter writer(out);
  writer.Write(Bytes(control));
  writer.Write(splashBlock);
  writer.Write(iconBlock);
  writer.Write(about);
  writer.Write(licence);
  for (const ProductFile& file : files) {
    CompressFile(file, writer, state, progress);
    ++state.filesDone;
    if (progress) progress(state);
  }
  writer.Balance();
  out.flush();
  if (!out) throw std::runtime_error("cannot write the installer");
}

}  // namespace varnel
