// Writes seed inputs for the package fuzzer: small packages from the real
// builder, each prefixed with the byte that picks the running file's name.
#include <filesystem>
#include <iostream>

#include "package/Layout.h"
#include "support/PackageFixture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_seeds FOLDER\n";
    return 2;
  }
  namespace test = varnel::test;
  const std::filesystem::path out = argv[1];
  test::TempFolder product;
  const std::vector<uint8_t> stub = test::FakeStub();
  std::vector<uint8_t> packed = test::Pack(test::WriteSampleProduct(product.path()), stub);
  const std::string control = "\r\nAppName=x\r\nSplash=9\r\ninfoAbout=2\r\ninfoInstall=2\r\nFilecount=1\r\nf1=<a><1>\r\n" +
                              varnel::EndMarker() + "\r\n";
  std::vector<uint8_t> small = test::Assemble(stub, control + "xxAALLx");
  for (const auto& [name, bytes] : {std::pair{"sample", packed}, std::pair{"small", small}}) {
    for (uint8_t selector : {0, 1}) {
      std::vector<uint8_t> seed{selector};
      seed.insert(seed.end(), bytes.begin(), bytes.end());
      test::WriteFile(out / (std::string(name) + "-" + std::to_string(selector)), seed);
    }
  }
  return 0;
}
