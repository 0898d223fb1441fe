// Writes the sample product's splash and product pictures.
#include <filesystem>
#include <iostream>

#include "support/PackageFixture.h"
#include "support/TestJpeg.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: sample_pictures FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  varnel::test::WriteFile(folder / "splash.jpg", varnel::test::MakeTestJpeg(128, 296, 30));
  varnel::test::WriteFile(folder / "icon.jpg", varnel::test::MakeTestJpeg(48, 48, 160));
  return 0;
}
