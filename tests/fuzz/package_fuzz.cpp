// libFuzzer harness over everything the stub does with untrusted bytes before
// it shows a window: marker search, descrambling and checksum, the control
// block, and every block reader. Half the inputs run under the uninstaller's
// name, whose checksum is waived, so mutations reach the readers behind it.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "PackageWalk.h"
#include "package/Jpeg.h"
#include "package/Package.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool asUninstaller = data[0] & 1;
  varnel::PayloadImage image(std::vector<uint8_t>(data + 1, data + size));
  try {
    const varnel::PackageHeader header = varnel::OpenPackage(image, asUninstaller ? "uninstall.exe" : "setup.exe");
    varnel::MemorySink picture;
    varnel::WalkBlocks(image, header.controls, true, [&](const varnel::Block& block) -> varnel::ByteSink& {
      if (block.kind != varnel::BlockKind::Image) return varnel::DiscardingSink();
      picture.bytes.clear();
      return picture;
    });
    if (!picture.bytes.empty()) varnel::DecodeJpeg(picture.bytes);
  } catch (const std::exception&) {
    // Rejecting bad input is the point; crashing, hanging or overreading is not.
  }
  return 0;
}
