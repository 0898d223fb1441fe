// Events whose features are not built yet: the installation run and the
// uninstall run. They do nothing until then.

#include "install/TfrmInstall.h"

namespace varnel {

void TfrmInstall::btnGoInstallClick() {}
void TfrmInstall::btnCompleteClick() {}
void TfrmInstall::btnUninstallClick() {}
void TfrmInstall::btnUninstallExitClick() {}

}  // namespace varnel
