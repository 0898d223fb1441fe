// The wizard reads its own file through the image's window: start-up and the
// installation run of an installer several windows large never hold more.

#include <gtest/gtest.h>

#include <limits>

#include "PackageWriter.h"
#include "install/SelfFileSource.h"
#include "install_test_wizard.h"

namespace varnel {
namespace {

using test::Noise;

// Catches: start-up or the run reading the whole installer into memory (an
// image in memory holds the file's size beside its window).
TEST(BoundedImage, StartupAndRunHoldNoMoreThanTheWindow) {
  test::TestWizard wizard;
  const std::vector<uint8_t> product = Noise(3 * PayloadImage::kWindowBytes + 5, 21);
  const ControlLines lines = {{"AppName", "Big"},   {"ExeName", "big.bin"},
                              {"infoAbout", "1"},   {"infoInstall", "1"},
                              {"Filecount", "1"},   {"f1", "<big.bin><" + std::to_string(product.size()) + ">"},
                              {"Filebytes", "100"}};
  const std::vector<uint8_t> installer =
      test::Assemble(test::FakeStub(), ControlBlockText(lines) + "AL" + test::Compressed(product));
  ASSERT_GT(installer.size(), 3 * PayloadImage::kWindowBytes);

  wizard.Start(installer);
  ASSERT_TRUE(wizard.view.dialogs.empty());
  const int64_t window = static_cast<int64_t>(PayloadImage::kWindowBytes);
  EXPECT_LE(wizard.form.payloadImage.HeldBytes(), window);

  int64_t mostHeld = 0;
  wizard.services.SetPumpHook([&] { mostHeld = std::max(mostHeld, wizard.form.payloadImage.HeldBytes()); });
  wizard.view.Click(ControlId::btnShowLicense);
  wizard.view.Click(ControlId::btnAccept);
  wizard.view.SetText(ControlId::labInstallTo, "C:\\Big");
  wizard.view.Click(ControlId::btnGoInstall);
  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabInstalled);
  EXPECT_GT(mostHeld, 0) << "the run pumped no messages";
  EXPECT_LE(mostHeld, window);
  EXPECT_TRUE(test::ReadFile(wizard.services.HostPath("C:\\Big\\big.bin")) == product);
}

// A file whose size no 64-bit position reaches, as a platform might report.
class EndlessFile final : public File {
 public:
  std::size_t Read(void*, std::size_t) override { return 0; }
  void Write(const void*, std::size_t) override {}
  void Seek(uint64_t) override {}
  uint64_t Size() override { return std::numeric_limits<uint64_t>::max() - 1; }
};

// Catches: a size beyond any position taken as a negative or cut one, so a
// part of the file would be read as the whole.
TEST(BoundedImage, FileBeyondAnyPositionIsRefused) {
  EndlessFile file;
  EXPECT_THROW(PayloadImage(std::make_unique<SelfFileSource>(file)), std::runtime_error);
}

}  // namespace
}  // namespace varnel
