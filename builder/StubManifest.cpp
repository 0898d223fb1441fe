#include "StubManifest.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace varnel {
namespace {

constexpr std::string_view kElement = "requestedExecutionLevel";
constexpr std::string_view kLevel = "level=\"";
// The attribute follows the element's name within its own tag.
constexpr std::size_t kTagReach = 200;

constexpr std::string_view kAdministrator = "requireAdministrator";
constexpr std::string_view kInvoker = "asInvoker";

}  // namespace

// The manifest is UTF-8 text in the stub's resources, so its words are found
// as bytes, without reading the program's resource tree.
std::string RequestedExecutionLevel(std::span<const uint8_t> stub) {
  const std::string_view bytes(reinterpret_cast<const char*>(stub.data()), stub.size());
  const std::size_t element = bytes.find(kElement);
  if (element == std::string_view::npos) return {};
  std::string_view tag = bytes.substr(element, kTagReach);
  tag = tag.substr(0, tag.find('>'));
  const std::size_t level = tag.find(kLevel);
  if (level == std::string_view::npos) return {};
  const std::string_view value = tag.substr(level + kLevel.size());
  return std::string(value.substr(0, value.find('"')));
}

void CheckStubScope(std::span<const uint8_t> stub, bool forUser) {
  const std::string level = RequestedExecutionLevel(stub);
  if (forUser ? level == kInvoker : (level == kAdministrator || level.empty())) return;
  throw std::runtime_error("the stub's manifest asks to run " +
                           (level.empty() ? std::string("at no level") : "at level " + level) +
                           ", but Scope=" + (forUser ? "user needs asInvoker" : "machine needs requireAdministrator") +
                           " (pack onto StubInst" + (forUser ? "User" : "") + ".exe)");
}

}  // namespace varnel
