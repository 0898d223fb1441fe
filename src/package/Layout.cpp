#include "package/Layout.h"

namespace varnel {

// Joined at run time so that neither whole text is stored in the stub.
std::string StartMarker() { return std::string(kMarkerHead).append(kStartTail); }
std::string EndMarker() { return std::string(kMarkerHead).append(kEndTail); }

std::string NumberedKey(std::string_view stem, int64_t number) {
  return std::string(stem).append(std::to_string(number));
}

}  // namespace varnel
