/*
 * The folder list control: an outer window of its own class holding an owner-drawn standard list
 * box that carries the same control id. SetFolderRows stores the rows and refills the list with
 * the opened row marked. DrawRow paints each row indented by depth, with a folder symbol and the
 * name. A double-click or Enter becomes WM_COMMAND with LBN_DBLCLK sent to the top-level window,
 * which then reads the marked row's path through ChosenFolder. Row height follows the window's
 * DPI, both when the list is first measured and whenever a font arrives.
 */
#include "ui/win32/FolderListBox_win.h"

#include "ui/win32/CustomControl_win.h"
#include "ui/win32/Dpi_win.h"
#include "ui/win32/Gdi_win.h"

namespace varnel::win32 {

namespace {

// Pixels of indent per depth at 96 DPI.
constexpr int kIndentPerLevel = 7;
constexpr int kSymbolWidth = 16;

// A small folder: a tab on the left of its top edge and, for an open
// folder, its front flap drawn slanted. Drawn at 96 DPI in a 16-pixel box,
// scaled to the DPI.
void DrawFolderSymbol(HDC dc, int left, int top, bool open, int dpi) {
  // Offsets are in the 16-pixel design box; at 192 DPI an offset of 6 lands 12 pixels in.
  auto x = [&](int offset) { return left + Scaled(offset, dpi); };
  auto y = [&](int offset) { return top + Scaled(offset, dpi); };
  const COLORREF outline = RGB(128, 96, 0), fill = open ? RGB(255, 236, 150) : RGB(240, 200, 80);
  Brush fillBrush(CreateSolidBrush(fill));
  GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, outline));
  // The previous pen and brush are selected back below, before these objects are destroyed at the
  // end of the function, as a GDI object must not be destroyed while selected.
  HGDIOBJ oldPen = SelectObject(dc, pen.Get());
  HGDIOBJ oldBrush = SelectObject(dc, fillBrush.Get());
  const POINT tab[] = {{x(0), y(2)}, {x(5), y(2)}, {x(6), y(3)}, {x(6), y(4)}, {x(0), y(4)}};
  Polygon(dc, tab, 5);
  Rectangle(dc, x(0), y(4), x(14), y(13));
  if (open) {
    // Drawn after the body, so the slanted flap covers its lower part.
    const POINT flap[] = {{x(3), y(7)}, {x(15), y(7)}, {x(12), y(12)}, {x(0), y(12)}};
    Polygon(dc, flap, 4);
  }
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

class FolderListBox {
 public:
  explicit FolderListBox(HWND window) noexcept : window_(window) {}

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_CREATE: CreateList(); return 0;
      // The inner list always fills the whole box.
      case WM_SIZE: MoveWindow(list_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE); return 0;
      // A new font comes with a new DPI, and the rows' height with it.
      case WM_SETFONT:
        // Fixed owner-drawn rows share one height, set from the DPI: 16 pixels at 96 DPI, 24 at
        // 144.
        SendMessageA(list_, LB_SETITEMHEIGHT, 0, Scaled(kFolderRowHeight, DpiOf(window_)));
        SendMessageA(list_, WM_SETFONT, wParam, lParam);
        return 0;
      // Focus given to the box is passed to the inner list, which handles the keys.
      case WM_SETFOCUS: SetFocus(list_); return 0;
      case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = Scaled(kFolderRowHeight, DpiOf(window_));
        return TRUE;
      // An owner-drawn list asks its parent, this box, to measure and draw its rows.
      case WM_DRAWITEM: DrawRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
      case WM_COMMAND:
        // The list sends LBN_DBLCLK only because it was made with LBS_NOTIFY.
        if (HIWORD(wParam) == LBN_DBLCLK) TellChosen();
        return 0;
      case WM_VKEYTOITEM:
        // Returning -1 lets the list handle any other key itself; -2 says Enter was handled
        // completely.
        if (LOWORD(wParam) != VK_RETURN) return -1;
        TellChosen();
        return -2;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
  }

  void SetRows(std::vector<FolderList::Row> rows) {
    rows_ = std::move(rows);
    // Redrawing is off while the list is refilled, and is turned back on with one full repaint at
    // the end.
    SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list_, LB_RESETCONTENT, 0, 0);
    int opened = -1;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(rows_[i].name.c_str()));
      // If several rows are marked opened, the last one wins; with none, -1 clears the selection.
      if (rows_[i].opened) opened = static_cast<int>(i);
    }
    SendMessageA(list_, LB_SETCURSEL, opened, 0);
    SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
  }

  std::string Chosen() const {
    const LRESULT marked = SendMessageA(list_, LB_GETCURSEL, 0, 0);
    // With no selection the list answers LB_ERR, which is negative, so the result is empty.
    if (marked < 0 || static_cast<std::size_t>(marked) >= rows_.size()) return {};
    return rows_[static_cast<std::size_t>(marked)].path;
  }

 private:
  // The list carries the box's id, so whoever asks which control has the
  // focus is told the folder list.
  void CreateList() {
    // LBS_HASSTRINGS keeps the names in the list although it is owner-drawn. LBS_NOINTEGRALHEIGHT
    // lets it fill the box exactly rather than a whole number of rows.
    list_ = CreateWindowExA(0, "LISTBOX", "",
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                                LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT,
                            0, 0, 0, 0, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(GetDlgCtrlID(window_))),
                            GetModuleHandleA(nullptr), nullptr);
  }

  void TellChosen() {
    // The same notice the list itself would send, but sent to the top-level window, with the box
    // rather than the inner list as sender.
    SendMessageA(GetAncestor(window_, GA_ROOT), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window_), LBN_DBLCLK),
                 reinterpret_cast<LPARAM>(window_));
  }

  void DrawRow(const DRAWITEMSTRUCT& item) const {
    HDC dc = item.hDC;
    const RECT& area = item.rcItem;
    const bool marked = (item.itemState & ODS_SELECTED) != 0;
    FillRect(dc, &area, GetSysColorBrush(COLOR_WINDOW));
    // An id outside the stored rows gets only the background, such as the -1 an empty list uses to
    // draw focus.
    if (item.itemID >= rows_.size()) return;
    const FolderList::Row& row = rows_[item.itemID];
    const int dpi = DpiOf(window_);
    // At 96 DPI a row of depth 2 starts 2 + 14 pixels in.
    const int x = area.left + 2 + row.depth * Scaled(kIndentPerLevel, dpi);
    const int symbolWidth = Scaled(kSymbolWidth, dpi);
    DrawFolderSymbol(dc, x, area.top + (area.bottom - area.top - symbolWidth) / 2 + 1, row.opened || IsAncestor(row),
                     dpi);
    SIZE size{};
    GetTextExtentPoint32A(dc, row.name.c_str(), static_cast<int>(row.name.size()), &size);
    // The highlight covers only the name, from 2 pixels after the symbol to 4 pixels past the
    // text's width.
    RECT text{x + symbolWidth + 2, area.top, x + symbolWidth + 6 + size.cx, area.bottom};
    if (marked) FillRect(dc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(marked ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT inner{text.left + 2, text.top, text.right, text.bottom};
    DrawTextA(dc, row.name.c_str(), static_cast<int>(row.name.size()), &inner,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // The focus rectangle surrounds the same box as the highlight.
    if ((item.itemState & ODS_FOCUS) != 0) DrawFocusRect(dc, &text);
  }

  // Rows above the opened one are the folders it lies in: drawn open too.
  bool IsAncestor(const FolderList::Row& row) const {
    // Stops at the first opened row: a row counts as drawn open if it is shallower than that row.
    // With no opened row, none does.
    for (const FolderList::Row& each : rows_)
      if (each.opened) return row.depth < each.depth;
    return false;
  }

  HWND window_;
  HWND list_ = nullptr;
  std::vector<FolderList::Row> rows_;
};

}  // namespace

void RegisterFolderListClass(HINSTANCE instance) { RegisterControlClass<FolderListBox>(instance, kFolderListClass); }

void SetFolderRows(HWND box, std::vector<FolderList::Row> rows) {
  // ControlOf gives nullptr for a window that is gone or of another class, and then nothing
  // happens.
  if (FolderListBox* control = ControlOf<FolderListBox>(box)) control->SetRows(std::move(rows));
}

std::string ChosenFolder(HWND box) {
  const FolderListBox* control = ControlOf<FolderListBox>(box);
  return control ? control->Chosen() : std::string();
}

}  // namespace varnel::win32
