#pragma once
// The install log on disk, in its text form.

#include <string_view>

#include "system/Services.h"
#include "uninstall/InstallLog.h"

namespace varnel {

// Creates the file, or empties an existing one, and writes the whole log.
// Raises FileCreateError or StreamWriteError.
void SaveInstallLog(Services& services, std::string_view path, const InstallLog& log);

// Replaces the log's lines by the file's. The file is read in one go and
// closed at once, so the uninstall run can delete it. Raises FileOpenError.
void LoadInstallLog(Services& services, std::string_view path, InstallLog& log);

}  // namespace varnel
