#include "uninstall/RemovalBatch.h"

#include <vector>

namespace varnel {

namespace {

// A path between double quotes, as a batch line must carry it.
std::string Quoted(std::string_view path) {
  std::string quoted = "\"";
  for (char c : path) {
    if (c == '%') quoted += '%';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

bool BatchCanCarry(std::string_view path) {
  for (const char c : path)
    if (c == '"' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

std::string InterpreterArguments(std::string_view batchPath) {
  return "/d /s /c \"\"" + std::string(batchPath) + "\"\"";
}

std::string RemovalBatchText(std::string_view uninstallerPath, std::string_view uninstallerFolder,
                             std::string_view batchPath) {
  const std::string uninstaller = Quoted(uninstallerPath);
  // The uninstaller's file stays locked until its process has ended, which
  // is after this batch starts: deleting it is retried until it is gone.
  const std::vector<std::string> lines = {
      "@echo off",
      "set tries=0",
      ":retry",
      "del " + uninstaller + " >nul 2>nul",
      "if not exist " + uninstaller + " goto removed",
      "set /a tries+=1",
      "if %tries% geq " + std::to_string(kRemovalTries) + " goto removed",
      "ping -n 2 127.0.0.1 >nul",
      "goto retry",
      ":removed",
      "rmdir " + Quoted(uninstallerFolder),
      "del " + Quoted(batchPath),
  };
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace varnel
