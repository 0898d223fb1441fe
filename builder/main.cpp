// varnel: builds installers from a manifest and inspects them without running them.

#include <iostream>
#include <string>
#include <vector>

#include "Commands.h"

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  varnel pack MANIFEST --stub StubInst.exe -o setup.exe\n"
    "  varnel list INSTALLER\n"
    "  varnel verify INSTALLER\n"
    "  varnel extract INSTALLER FOLDER\n";

int Usage() {
  std::cerr << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  const std::string& command = args[0];
  if (command == "pack") {
    std::string manifest, stub, output;
    for (size_t i = 1; i < args.size(); ++i) {
      if ((args[i] == "--stub" || args[i] == "-o") && i + 1 < args.size()) {
        (args[i] == "--stub" ? stub : output) = args[i + 1];
        ++i;
      } else if (manifest.empty()) {
        manifest = args[i];
      } else {
        return Usage();
      }
    }
    if (manifest.empty() || stub.empty() || output.empty()) return Usage();
    return varnel::PackCommand(manifest, stub, output, std::cerr);
  }
  if (command == "list" && args.size() == 2) return varnel::ListCommand(args[1], std::cout, std::cerr);
  if (command == "verify" && args.size() == 2) return varnel::VerifyCommand(args[1], std::cout, std::cerr);
  if (command == "extract" && args.size() == 3) return varnel::ExtractCommand(args[1], args[2], std::cout, std::cerr);
  return Usage();
}
