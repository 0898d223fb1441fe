/*
 * Reads where a product goes from its control list and picks the registry key of its uninstall
 * entry.
 */
#include "install/ProductPlacement.h"

#include "install/UninstallEntry.h"
#include "package/AsciiCase.h"
#include "package/Layout.h"

namespace varnel {

ProductPlacement ReadPlacement(const ControlList& controlList) {
  // Only the exact values, in any letter case, set a flag; an absent key leaves it false.
  return {EqualsIgnoringCase(controlList.Value(keys::Architecture), values::X64),
          EqualsIgnoringCase(controlList.Value(keys::Scope), values::User)};
}

RegistryKey UninstallEntry(std::string_view appName, const ProductPlacement& placement) {
  return {placement.forUser ? RegistryRoot::User : RegistryRoot::Machine,
          placement.x64 ? RegistryView::Native : RegistryView::Redirected, UninstallKey(appName)};
}

}  // namespace varnel
