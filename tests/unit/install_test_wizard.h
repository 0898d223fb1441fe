#pragma once
// A wizard on the sandbox services and the headless window: the installer's
// bytes are placed at a Windows path in the sandbox, which is what the
// program reads as its own file, and the window is created on them.

#include <string>
#include <vector>

#include "install/TfrmInstall.h"
#include "support/PackageFixture.h"
#include "system/sandbox/SandboxServices.h"
#include "ui/headless/HeadlessView.h"

namespace varnel::test {

inline constexpr const char* kInstallerPath = "C:\\Setup\\setup.exe";
// The same program as an installation's uninstaller.
inline constexpr const char* kUninstallerPath = "C:\\Setup\\uninstall.exe";

struct TestWizard {
  TempFolder temp;
  SandboxServices services{temp.path()};
  HeadlessView view{services};
  TfrmInstall form{services, view};

  void Place(const std::vector<uint8_t>& installer, const std::string& path = kInstallerPath) {
    WriteFile(services.HostPath(path), installer);
    services.SetExecutable(path);
  }
  void Start(const std::vector<uint8_t>& installer, const std::string& path = kInstallerPath) {
    Place(installer, path);
    view.Create(form);
  }
  // An install log for appName beside kUninstallerPath, its lines followed
  // by the uninstaller's own, which makes that program its uninstaller.
  void LayOwnLog(const std::string& appName, const std::string& lines = "") {
    WriteFile(services.HostPath("C:\\Setup\\" + appName + ".ilg"), lines + kUninstallerPath + "\r\n");
  }
};

// The sample product packed by the builder onto a stand-in stub.
inline std::vector<uint8_t> SampleInstaller(const TempFolder& temp) {
  return Pack(WriteSampleProduct(temp.path() / "product-source"), FakeStub());
}

}  // namespace varnel::test
