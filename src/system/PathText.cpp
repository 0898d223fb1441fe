#include "system/PathText.h"

namespace varnel {
namespace {

// Offset just past the last "\" or ":" that is a character of its own; 0 when
// there is none.
std::size_t FolderLength(std::string_view path, LeadByteTest isLeadByte) {
  std::size_t length = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto byte = static_cast<unsigned char>(path[i]);
    if (byte == '\\' || byte == ':') {
      length = i + 1;
    } else if (isLeadByte(byte)) {
      ++i;  // the trail byte, whatever its value, belongs to this character
    }
  }
  return length;
}

}  // namespace

bool SingleByteCodePage(unsigned char) { return false; }

bool ShiftJisLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::string FolderPart(std::string_view path, LeadByteTest isLeadByte) {
  return std::string(path.substr(0, FolderLength(path, isLeadByte)));
}

std::string FileNamePart(std::string_view path, LeadByteTest isLeadByte) {
  return std::string(path.substr(FolderLength(path, isLeadByte)));
}

bool EndsWithBackslash(std::string_view path, LeadByteTest isLeadByte) {
  return !path.empty() && path.back() == '\\' && FolderLength(path, isLeadByte) == path.size();
}

std::size_t FirstBackslash(std::string_view path, LeadByteTest isLeadByte) {
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto byte = static_cast<unsigned char>(path[i]);
    if (byte == '\\') return i;
    if (isLeadByte(byte)) ++i;
  }
  return std::string_view::npos;
}

}  // namespace varnel
