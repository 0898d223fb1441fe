/*
 * Builds the list of shortcuts, each a name, a .lnk path and a target inside the installation
 * folder; ShortcutLinks reuses that list so its links match the ones created.
 */
#include "install/ProductShortcuts.h"

#include "package/Layout.h"

namespace varnel {

std::string MenuFolder(const ShortcutPlaces& places) {
  return std::string(places.programsFolder) + "\\" + std::string(places.appName);
}

std::vector<ProductShortcut> PlanShortcuts(const ControlList& controlList, const ShortcutPlaces& places) {
  std::vector<ProductShortcut> shortcuts;
  const std::string installDir(places.installDir);
  const std::string linkName = controlList.Value(keys::ExeShortCut);
  // The desktop and Start-menu shortcuts share one name and target: ExeShortCut names the link and
  // ExeName the program.
  const std::string mainTarget = installDir + "\\" + controlList.Value(keys::ExeName);
  if (!places.desktopFolder.empty())
    shortcuts.push_back({linkName, std::string(places.desktopFolder) + "\\" + linkName + ".lnk", mainTarget});
  if (places.programsFolder.empty()) return shortcuts;
  const std::string menuFolder = MenuFolder(places);
  shortcuts.push_back({linkName, menuFolder + "\\" + linkName + ".lnk", mainTarget});
  // Numbers start at 1; names at 1 and 2 but none at 3 give two more shortcuts, and a name at 4 is
  // never read.
  for (int number = 1;; ++number) {
    const std::string name = controlList.Value(NumberedKey(keys::ShortcutName, number));
    if (name.empty()) break;
    shortcuts.push_back({name, menuFolder + "\\" + name + ".lnk",
                         installDir + "\\" + controlList.Value(NumberedKey(keys::ShortcutPath, number))});
  }
  return shortcuts;
}

std::vector<std::string> ShortcutLinks(const ControlList& controlList, const ShortcutPlaces& places) {
  std::vector<std::string> links;
  for (ProductShortcut& shortcut : PlanShortcuts(controlList, places)) links.push_back(std::move(shortcut.link));
  return links;
}

}  // namespace varnel
