// The target folder: the proposal made at start-up and the chooser on the
// Folder page. The caption of labInstallTo is the one place that holds the
// choice; the installation run takes it as it stands.

#include "install/TfrmInstall.h"
#include "install/UninstallEntry.h"
#include "package/Layout.h"

namespace varnel {

// The package names its folder on the vendor's machine; only the part below
// its first component is kept, re-rooted in this machine's program files
// folder, and its last component is the proposed name. Start-up ignores any
// failure here: a parent that does not exist leaves the name and label empty.
void TfrmInstall::ProposeTargetFolder() {
  const std::string target = controlList.Value(keys::TargetFolder);
  const std::string folder = services_.FolderPart(target);
  const std::size_t firstBackslash = services_.FirstBackslash(folder);
  baseFolder = programFilesDir + (firstBackslash == std::string::npos ? folder : folder.substr(firstBackslash));
  view_.OpenFolder(ControlId::DirectoryListBox1, baseFolder);
  view_.SetText(ControlId::edtFolder, services_.FileNamePart(target));
}

// An installed version of the product is installed over: the folder its
// uninstall entry names is proposed instead, as long as its log is still
// there (an entry left behind by hand names no installation). Nothing of it
// changes when the folder cannot be opened.
void TfrmInstall::ProposeInstalledFolder() {
  if (appName.empty()) return;
  const std::string location = services_.ReadWindowsValue(UninstallKey(appName), "InstallLocation");
  if (location.empty() || !services_.FileExists(location + "\\" + appName + std::string(kInstallLogExtension))) return;
  const std::string parent = services_.FolderPart(location);
  view_.OpenFolder(ControlId::DirectoryListBox1, parent);
  baseFolder = parent;
  // The name is as often the one proposed already, which raises no change.
  view_.SetText(ControlId::edtFolder, services_.FileNamePart(location));
  edtFolderChange();
}

// Once shown the chooser stays: nothing on the page hides it again.
void TfrmInstall::btnChooseClick() { view_.SetVisible(ControlId::panChoose, true); }

// The proposal opens its folder in the list while the chooser is hidden;
// that must not replace BaseFolder, which keeps the proposal's final "\".
void TfrmInstall::DirectoryListBox1Change() {
  if (!view_.Visible(ControlId::panChoose)) return;
  baseFolder = view_.OpenedFolder(ControlId::DirectoryListBox1);
  edtFolderChange();
}

// The name is used as typed: it may be empty or name a deeper path.
void TfrmInstall::edtFolderChange() {
  const std::string name = view_.Text(ControlId::edtFolder);
  const std::string separator = services_.EndsWithBackslash(baseFolder) ? "" : "\\";
  view_.SetText(ControlId::labInstallTo, baseFolder + separator + name);
}

}  // namespace varnel
