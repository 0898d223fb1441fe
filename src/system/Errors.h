#pragma once
// The failures the platform services raise. what() is the text the user sees
// in the general error box.

#include <stdexcept>
#include <string>
#include <string_view>

namespace varnel {

struct ServiceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A registry value that is not text (REG_SZ or REG_EXPAND_SZ).
struct InvalidDataType : ServiceError {
  explicit InvalidDataType(std::string_view valueName)
      : ServiceError("Invalid data type for '" + std::string(valueName) + "'") {}
};
// A registry value whose size could be read but not its data.
struct FailedToGetData : ServiceError {
  explicit FailedToGetData(std::string_view valueName)
      : ServiceError("Failed to get data for '" + std::string(valueName) + "'") {}
};
// A machine value that could not be written (key not creatable, write refused).
struct FailedToSetData : ServiceError {
  explicit FailedToSetData(std::string_view valueName)
      : ServiceError("Failed to set data for '" + std::string(valueName) + "'") {}
};
// ForceFolders called with an empty path.
struct UnableToCreateDirectory : ServiceError {
  UnableToCreateDirectory() : ServiceError("Unable to create directory") {}
};
// The shell-link object lacks IShellLinkA or IPersistFile.
struct InterfaceNotSupported : ServiceError {
  InterfaceNotSupported() : ServiceError("Interface not supported") {}
};

// File creation and opening name the expanded path and the system's reason.
struct FileCreateError : ServiceError {
  FileCreateError(std::string_view expandedPath, std::string_view reason)
      : ServiceError("Cannot create file \"" + std::string(expandedPath) + "\". " + std::string(reason)) {}
};
// Another process holds the file: it may be created once that one lets go.
struct FileInUseError : FileCreateError {
  using FileCreateError::FileCreateError;
};
struct FileOpenError : ServiceError {
  FileOpenError(std::string_view expandedPath, std::string_view reason)
      : ServiceError("Cannot open file \"" + std::string(expandedPath) + "\". " + std::string(reason)) {}
};
// A write that could not put all of its bytes into the file (disk full).
struct StreamWriteError : ServiceError {
  StreamWriteError() : ServiceError("Stream write error") {}
};
// The platform failed a read (not the end of the file, which is no error).
struct FileReadError : ServiceError {
  FileReadError() : ServiceError("Stream read error") {}
};

}  // namespace varnel
