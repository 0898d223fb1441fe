// Writes the sample product's splash and product pictures, or a splash stored
// in inks as print tools write it, for trying the wizard on such a picture.
#include <filesystem>
#include <iostream>
#include <string_view>

#include "support/PackageFixture.h"
#include "support/TestJpeg.h"

namespace {

// Orange: no cyan, 60 % magenta, full yellow, which shows as 255, 102, 0.
constexpr varnel::test::Ink kSplashInk = {0, 153, 255, 0};

}  // namespace

int main(int argc, char** argv) {
  using namespace varnel::test;
  if (argc == 3 && std::string_view(argv[1]) == "--cmyk") {
    WriteFile(argv[2], MakeInkJpeg(128, 296, kSplashInk, InkForm::AdobeYcck));
    return 0;
  }
  if (argc != 2) {
    std::cerr << "usage: sample_pictures FOLDER        the splash and product pictures\n"
                 "       sample_pictures --cmyk FILE   an orange splash in Adobe's inverted YCCK\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  WriteFile(folder / "splash.jpg", MakeTestJpeg(128, 296, 30));
  WriteFile(folder / "icon.jpg", MakeTestJpeg(48, 48, 160));
  return 0;
}
