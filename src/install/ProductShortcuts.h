#pragma once
// The shortcuts an installation makes, in the order it makes and logs them:
// the main program's on the desktop, the same in the product's Start-menu
// folder, then the numbered ones there, up to the first number without a
// name. The installation creates them; the uninstaller recomputes them from
// its own control list to know which shortcut lines of its log are its own.

#include <string>
#include <string_view>
#include <vector>

#include "package/ControlList.h"

namespace varnel {

struct ProductShortcut {
  std::string description;  // the shortcut's name, also its comment
  std::string link;         // the .lnk file
  std::string target;
};

struct ShortcutPlaces {
  std::string_view appName;
  std::string_view desktopFolder;   // empty: no desktop shortcut
  std::string_view programsFolder;  // empty: no Start-menu shortcuts
  std::string_view installDir;      // without a final "\"
};

std::vector<ProductShortcut> PlanShortcuts(const ControlList& controlList, const ShortcutPlaces& places);
// Their .lnk files alone.
std::vector<std::string> ShortcutLinks(const ControlList& controlList, const ShortcutPlaces& places);

// The product's own Start-menu folder, which the installation makes.
std::string MenuFolder(const ShortcutPlaces& places);

}  // namespace varnel
