// A signed installer on the sandbox and the headless window: it starts and
// installs as an unsigned one does, and the uninstaller it writes carries no
// signature entry, since the certificate table stays behind in the installer.

#include <gtest/gtest.h>

#include "install_test_wizard.h"
#include "package/Package.h"
#include "support/PeFixture.h"

namespace varnel {
namespace {

constexpr const char* kShellFolders = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Catches: start-up calling a signed installer damaged; an uninstaller whose
// header still names a certificate table past its end or keeps the signed
// file's checksum, or that differs from the installer's leading bytes
// anywhere else.
TEST(SignedInstaller, InstallsAndWritesAnUnsignedUninstaller) {
  test::TestWizard wizard;
  const std::vector<uint8_t> installer =
      test::Signed(test::Pack(test::WriteSampleProduct(wizard.temp.path() / "source"), test::PeStub()), 1504);
  wizard.services.SetString(RegistryRoot::Machine, kShellFolders, "Common Desktop", "C:\\Desktop");
  wizard.Start(installer);
  ASSERT_TRUE(wizard.view.dialogs.empty());
  EXPECT_EQ(wizard.view.ActivePage(), ControlId::tabIntro);
  wizard.view.Click(ControlId::btnShowLicense);
  wizard.view.Click(ControlId::btnAccept);
  wizard.view.SetText(ControlId::labInstallTo, "C:\\Apps\\Signed");
  wizard.view.Click(ControlId::btnGoInstall);
  ASSERT_EQ(wizard.view.ActivePage(), ControlId::tabInstalled);

  const std::vector<uint8_t> uninstaller = test::ReadFile(wizard.services.HostPath("C:\\Apps\\Signed\\uninstall.exe"));
  std::vector<uint8_t> expected(installer.begin(), installer.begin() + wizard.form.uninstallerSize);
  test::SetSecurityEntry(expected, 0, 0);
  test::PutLittle(expected, test::kFixtureChecksumAt, 0, 4);
  EXPECT_TRUE(uninstaller == expected);

  PayloadImage image(uninstaller);
  EXPECT_FALSE(OpenPackage(image, "uninstall.exe").certificate);
}

}  // namespace
}  // namespace varnel
