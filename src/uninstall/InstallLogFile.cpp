/*
 * Saves or loads a whole install log through the services, as one file read or write.
 */
#include "uninstall/InstallLogFile.h"

namespace varnel {

void SaveInstallLog(Services& services, std::string_view path, const InstallLog& log) {
  services.WriteWholeFile(path, log.ToText());
}

void LoadInstallLog(Services& services, std::string_view path, InstallLog& log) {
  log.LoadText(services.ReadWholeFile(path));
}

}  // namespace varnel
