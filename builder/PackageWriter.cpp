#include "PackageWriter.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "Deflate.h"
#include "HostFile.h"
#include "ParallelCompressor.h"
#include "package/BlockReaders.h"
#include "package/BlockSequence.h"
#include "package/FileEntry.h"
#include "package/Jpeg.h"
#include "package/Layout.h"
#include "package/PeCertificate.h"
#include "package/Scramble.h"

namespace varnel {
namespace {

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

// The manifest's file for a block ahead of the product's files.
const std::filesystem::path& SourceOf(const Manifest& manifest, std::string_view sizeKey) {
  if (sizeKey == keys::Splash) return manifest.splash;
  if (sizeKey == keys::Icon) return manifest.icon;
  if (sizeKey == keys::infoAbout) return manifest.about;
  if (sizeKey == keys::infoInstall) return manifest.licence;
  throw std::logic_error("the manifest names no file for " + std::string(sizeKey));
}

// A block ahead of the product's files: its plain bytes and what is stored.
struct LeadingData {
  LeadingBlock block;
  std::vector<uint8_t> plain;
  std::vector<uint8_t> stored;
};

// A text file as the installer shows it: RTF, which names its own code page,
// unchanged; plain text (UTF-8, a byte-order mark skipped) in the package's.
std::vector<uint8_t> PackageText(const std::filesystem::path& source, const std::vector<uint8_t>& bytes,
                                 const CodePage& codePage) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (text.starts_with("{\\rtf")) return {text.begin(), text.end()};
  try {
    const std::string converted = codePage.FromUtf8(text);
    return {converted.begin(), converted.end()};
  } catch (const CodePageError& e) {
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(e.offset), '\n');
    throw std::runtime_error(source.string() + ":" + std::to_string(line) + ": " + e.what());
  }
}

std::vector<LeadingData> ReadLeadingBlocks(const Manifest& manifest) {
  std::vector<LeadingData> leading;
  for (const LeadingBlock& block : kLeadingBlocks) {
    const std::filesystem::path& source = SourceOf(manifest, block.sizeKey);
    std::vector<uint8_t> plain = source.empty() ? std::vector<uint8_t>() : ReadHostFile(source);
    if (block.kind == BlockKind::Text) plain = PackageText(source, plain, manifest.codePage);
    // The format has no empty block: a picture without bytes is left out, a text must have some.
    if (plain.empty() && !MayBeLeftOut(block.kind))
      throw std::runtime_error(source.string() + ": is empty, and the about and licence texts must not be");
    // The stub refuses such a block unread, and the installer would show no picture.
    if (block.kind == BlockKind::Image && static_cast<int64_t>(plain.size()) > kMaxJpegBytes)
      throw std::runtime_error(source.string() + ": the " + std::string(block.sizeKey) +
                               " picture is larger than an installer shows (" + std::to_string(kMaxJpegBytes) + " bytes)");
    std::vector<uint8_t> stored = IsCompressed(block.kind) && !plain.empty() ? Compress(plain) : plain;
    leading.push_back({block, std::move(plain), std::move(stored)});
  }
  return leading;
}

}  // namespace

std::string ControlBlockText(const ControlLines& lines) {
  // The first line is the start marker's own; keys begin after the first CR.
  std::string text = "\r\n";
  for (const auto& [key, value] : lines) text += key + "=" + value + "\r\n";
  // The CR LF after the end marker is the two-byte separator.
  return text + EndMarker() + "\r\n";
}

void CheckStub(std::span<const uint8_t> stub) {
  const std::string startMarker = StartMarker();
  if (std::search(stub.begin(), stub.end(), startMarker.begin(), startMarker.end()) != stub.end())
    throw std::runtime_error("the stub contains the start marker, so its package could never be found");
  if (HasCertificateEntry(stub.first(std::min(stub.size(), kPeHeadBytes))))
    throw std::runtime_error(
        "the stub is signed, and a signature covers only the file it was made for: pack the unsigned stub, "
        "then sign the installer");
}

void WritePackage(const Manifest& manifest, const std::vector<ProductFile>& files,
                  std::span<const uint8_t> stub, std::ostream& out, const ProgressFn& progress,
                  unsigned workers) {
  const std::vector<LeadingData> leading = ReadLeadingBlocks(manifest);

  PackProgress state;
  state.filesTotal = files.size();
  for (const ProductFile& file : files) state.bytesTotal += file.size;

  CheckStub(stub);
  const std::string startMarker = StartMarker();
  auto controlLines = [&](uint64_t filebytes) {
    ControlLines lines = {{std::string(keys::AppName), manifest.appName},
                          {std::string(keys::TargetFolder), manifest.targetFolder},
                          {std::string(keys::ExeName), manifest.exeName},
                          {std::string(keys::ExeShortCut), manifest.exeShortCut}};
    for (size_t i = 0; i < manifest.shortcuts.size(); ++i) {
      lines.emplace_back(NumberedKey(keys::ShortcutName, i + 1), manifest.shortcuts[i].name);
      lines.emplace_back(NumberedKey(keys::ShortcutPath, i + 1), manifest.shortcuts[i].path);
    }
    // Only when given: a manifest without them packs the bytes it always did.
    for (const auto& [key, value] : {std::pair{keys::Version, &manifest.version},
                                     std::pair{keys::Publisher, &manifest.publisher}, std::pair{keys::URL, &manifest.url},
                                     std::pair{keys::Architecture, &manifest.architecture},
                                     std::pair{keys::Scope, &manifest.scope}})
      if (!value->empty()) lines.emplace_back(key, *value);
    for (const LeadingData& data : leading)
      if (!data.plain.empty()) lines.emplace_back(data.block.sizeKey, std::to_string(data.plain.size()));
    lines.emplace_back(keys::Filecount, std::to_string(files.size()));
    lines.emplace_back(keys::Filebytes, std::to_string(filebytes));
    for (size_t i = 0; i < files.size(); ++i)
      lines.emplace_back(NumberedKey(keys::FileEntry, i + 1), JoinFileEntry(files[i].path, files[i].size));
    return ControlBlockText(lines);
  };
  // The gauge counts the product's bytes and then the uninstaller's copy, whose
  // size depends on the digits of the total itself: settle it by repetition.
  auto uninstallerSize = [&](const std::string& control) {
    uint64_t size = stub.size() + startMarker.size() + control.size();
    for (const LeadingData& data : leading) size += data.stored.size();
    return size;
  };
  uint64_t filebytes = state.bytesTotal;
  std::string control = controlLines(filebytes);
  while (state.bytesTotal + uninstallerSize(control) != filebytes) {
    filebytes = state.bytesTotal + uninstallerSize(control);
    control = controlLines(filebytes);
  }
  if (filebytes > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
    throw std::runtime_error("the product is larger than a package can count (2 GiB - 1 byte in all)");
  const uint64_t controlBlock = startMarker.size() + control.size() - kSeparatorLength;
  if (controlBlock > static_cast<uint64_t>(kMaxControlBlockBytes))
    throw std::runtime_error("the control block would take " + std::to_string(controlBlock) +
                             " bytes, more than an installer reads (64 MiB): the product has too many files "
                             "or too long paths");

  out.write(reinterpret_cast<const char*>(stub.data()), static_cast<std::streamsize>(stub.size()));
  out.write(startMarker.data(), static_cast<std::streamsize>(startMarker.size()));
  ScramblingWriter writer(out);
  writer.Write(Bytes(control));
  for (const LeadingData& data : leading) writer.Write(data.stored);
  CompressFiles(files, workers, [&](const StreamPiece& piece) {
    writer.Write(piece.bytes);
    state.bytesDone += piece.plainSize;
    if (piece.fileDone) ++state.filesDone;
    if (progress) progress(state);
  });
  writer.Balance();
  out.flush();
  if (!out) throw std::runtime_error("cannot write the installer");
}

}  // namespace varnel
