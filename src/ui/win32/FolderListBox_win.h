#pragma once
// The folder list on the screen: a bordered box of 16-pixel rows, the drive's
// root at the top, each folder down to the opened one indented under its
// parent with an open-folder symbol, then the opened folder's sub-folders.
// A single click only marks a row; a double-click or Enter on a row tells
// the wizard window through WM_COMMAND with LBN_DBLCLK, which reads the row
// with ChosenFolder and opens it.

#include <windows.h>

#include <string>
#include <vector>

#include "ui/FolderList.h"

namespace varnel::win32 {

inline constexpr const char* kFolderListClass = "VarnelFolderList";
inline constexpr int kFolderRowHeight = 16;

void RegisterFolderListClass(HINSTANCE instance);
// Shows the rows, the opened folder's row marked and scrolled into view.
void SetFolderRows(HWND box, std::vector<FolderList::Row> rows);
// The folder of the marked row; empty when no row is marked.
std::string ChosenFolder(HWND box);

}  // namespace varnel::win32
