// libFuzzer harness over everything the stub does with untrusted bytes before
// it shows a window, and over the readers of the blocks it leaves for later.
// Each input is placed as the running executable and the stub's own start-up
// runs on it, on the sandbox services and the headless window: marker search,
// descrambling and checksum, the control block, the pictures and texts, the
// folder proposal and the mode decision. Then the whole block sequence is
// walked, file blocks included, through the usual window and the smallest
// one, which must agree. Half the inputs run under the uninstaller's
// name, whose checksum is waived, so mutations reach the readers behind it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "install/TfrmInstall.h"
#include "package/BlockSequence.h"
#include "package/Jpeg.h"
#include "package/Package.h"
#include "system/sandbox/SandboxServices.h"
#include "ui/headless/HeadlessView.h"

namespace {

namespace fs = std::filesystem;

// One host folder for the whole run; every input gets fresh services on it.
class SandboxRoot {
 public:
  SandboxRoot() : path_(fs::temp_directory_path() / ("varnel-fuzz-" + std::to_string(getpid()))) {}
  ~SandboxRoot() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void StartUp(const std::vector<uint8_t>& installer, const std::string& path) {
  static const SandboxRoot root;
  varnel::SandboxServices services(root.path());
  const fs::path host = services.HostPath(path);
  fs::create_directories(host.parent_path());
  std::ofstream(host, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(installer.data()), static_cast<std::streamsize>(installer.size()));
  services.SetExecutable(path);
  varnel::HeadlessView view(services);
  varnel::TfrmInstall form(services, view);
  view.answers.push_back(varnel::DialogButton::Abort);  // for the damaged-installer box
  view.Create(form);
}

// What one walk saw: the control lines, every block's place and size, the
// last picture's bytes and the failure that stopped it.
std::string Walk(const std::vector<uint8_t>& installer, const std::string& name, size_t window) {
  varnel::PayloadImage image(installer, window);
  std::string seen;
  try {
    const varnel::PackageHeader header = varnel::OpenPackage(image, name);
    for (const std::string& line : header.controls.Lines()) seen += line + "\n";
    varnel::MemorySink picture;
    const varnel::PackageBlocks blocks =
        varnel::WalkBlocks(image, header.controls, true, [&](const varnel::Block& block) -> varnel::ByteSink& {
          if (block.kind != varnel::BlockKind::Image) return varnel::DiscardingSink();
          picture.bytes.clear();
          return picture;
        });
    for (const varnel::Block& block : blocks.blocks)
      seen += std::to_string(block.offset) + "+" + std::to_string(block.stored) + "\n";
    seen.append(picture.bytes.begin(), picture.bytes.end());
    if (!picture.bytes.empty()) varnel::DecodeJpeg(picture.bytes);
  } catch (const std::exception& e) {
    // Rejecting bad input is the point; crashing, hanging or overreading is not.
    seen += e.what();
  }
  return seen;
}

// The smallest window puts markers, control lines and zlib streams across
// its edge everywhere; the reader must see the same package through it.
void WalkPackage(const std::vector<uint8_t>& installer, const std::string& name) {
  if (Walk(installer, name, varnel::PayloadImage::kWindowBytes) !=
      Walk(installer, name, varnel::PayloadImage::kMinWindowBytes))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string name = (data[0] & 1) ? "uninstall.exe" : "setup.exe";
  const std::vector<uint8_t> installer(data + 1, data + size);
  StartUp(installer, "C:\\Setup\\" + name);
  WalkPackage(installer, name);
  return 0;
}
