#pragma once
// The wizard's logic: start-up and every event handler of the one window.
// It talks to the platform only through Services and to the window only
// through WizardView, so the whole of it runs in native tests.
//
// The run-time state is public: it is the process-wide state of the installer
// (owned by the window, released when the program ends), and tests read it.

#include <cstdint>
#include <memory>
#include <string>

#include "install/ProductPlacement.h"
#include "package/BlockSequence.h"
#include "package/ControlList.h"
#include "package/PayloadImage.h"
#include "system/Services.h"
#include "ui/FormHandlers.h"
#include "ui/WizardView.h"
#include "uninstall/GrowingLog.h"
#include "uninstall/InstallLog.h"

namespace varnel {

class TfrmInstall : public FormHandlers {
 public:
  TfrmInstall(Services& services, WizardView& view) : services_(services), view_(view) {}

  void btnExitClick() override;
  void FormCreate() override;
  void btnAcceptClick() override;
  void btnGoInstallClick() override;
  void btnCompleteClick() override;
  void btnCancelClick() override;
  void btnUninstallClick() override;
  void btnUninstallExitClick() override;
  void btnShowLicenseClick() override;
  void DirectoryListBox1Change() override;
  void btnChooseClick() override;
  void edtFolderChange() override;

  ControlList controlList;
  InstallLog installLog;
  std::unique_ptr<File> selfFile;  // the running executable, open from start-up on
  PayloadImage payloadImage;       // reads selfFile through its window
  std::string selfPath;
  std::string appName;
  ProductPlacement placement;  // from the package, read at start-up
  std::string installDir;
  std::string mainExePath;
  std::string baseFolder;
  std::string programFilesDir;
  std::string programsFolder;
  std::string desktopFolder;
  int64_t dataStart = 0;
  int64_t uninstallerSize = 0;  // where the file blocks begin
  std::string uninstallerPath;
  // What the program ends with (exit_code::...): set where the user ends it,
  // where start-up finds the package damaged and where a run fails.
  int exitCode = 0;

 protected:
  void ReportUnhandled(std::exception_ptr error) noexcept override;

 private:
  // Start-up, stage by stage.
  void PrepareWindow();
  void LookUpSystemFolders();
  bool RunsOnThisWindows();
  void OpenSelf();
  void OpenImage();
  void ContinueWithoutImage(const std::exception& failure);
  void ReadPackageHeader();
  bool ClaimProduct();
  void LoadPicture(const LeadingBlock& block);
  void ShowProductName();
  void ProposeTargetFolder();
  void ProposeInstalledFolder();
  void LoadText(const LeadingBlock& block);
  void ChooseMode();
  std::string UninstallerLine(const InstallLog& log) const;

  // The installation run, stage by stage.
  void RefuseUnsafeInstallation(int32_t count);
  bool InstallProductFiles(int32_t count);
  void ShowInstallingFile(const std::string& path);
  void WriteUninstaller();
  void CreateShortcuts();
  void RegisterUninstallEntry();
  // Installing over an earlier installation, or taking up one cut short.
  InstallLog ReadEarlierInstallation(const std::string& logPath);
  void StartGrowingLog(const std::string& logPath, const InstallLog& earlier);
  void Record(const std::string& path);
  void RemoveWhatIsNoLongerInstalled(const InstallLog& earlier);
  std::vector<std::string> EarlierShortcuts(const InstallLog& earlier) const;
  void RegisterProductDescription(const RegistryKey& key);
  void ShowInstallProgress(int64_t done);

  // Files another program holds.
  bool AskToCloseHolder(const std::string& path, std::string_view stopping);
  bool ProgramFilesAreFree();

  // The uninstall run and the removal batch.
  void RemoveLoggedPaths();
  void ReportLeftovers();
  std::unique_ptr<File> CreateRemovalBatchFile(const std::string& folder, std::string& path);

  // Block readers that fill the window.
  void LoadJpegBlock(int32_t size, ControlId target);
  void LoadRichTextBlock(int32_t size, ControlId target);

  Services& services_;
  WizardView& view_;
  int64_t gaugeDone_ = 0;     // the installation gauge's value before the file being written
  int64_t gaugeMax_ = 0;
  int64_t productBytes_ = 0;  // the product's bytes written by the run
  bool changing_ = false;     // a run has begun to write or remove
  std::unique_ptr<GrowingLog> growingLog_;  // the log on disk while the run goes
};

}  // namespace varnel
