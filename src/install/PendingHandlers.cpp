// Events whose features are not built yet: the folder chooser, the
// installation run and the uninstall run. They do nothing until then.

#include "install/TfrmInstall.h"

namespace varnel {

void TfrmInstall::ProposeTargetFolder() {}
void TfrmInstall::btnGoInstallClick() {}
void TfrmInstall::btnCompleteClick() {}
void TfrmInstall::btnUninstallClick() {}
void TfrmInstall::btnUninstallExitClick() {}
void TfrmInstall::DirectoryListBox1Change() {}
void TfrmInstall::btnChooseClick() {}
void TfrmInstall::edtFolderChange() {}

}  // namespace varnel
