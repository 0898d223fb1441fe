/*
 * Holds the whole wizard window as one constant table, built by small constexpr helpers that fix
 * shared geometry such as the button row at y 216 and the rule at y 203. Every lookup scans that
 * table or kPages in order. FindRow and RowOf map an id to its row, and IsPage tests page ids.
 * MainTextOf finds a page's direct child flagged kMainText, and PageOf climbs parent links up to a
 * page or to frmInstall. frmInstall has no row of its own, so it serves only as the root parent.
 */
#include "ui/FormLayout.h"

#include <stdexcept>

namespace varnel {

namespace {

using enum ControlId;
using K = ControlKind;
using H = FormHandlers;

constexpr const char* kBranding = "Varnel Installation System by Quorrin";

// The page container sits so that a page's contents (x 0..438, y 13..254)
// fall inside the 444 x 249 page area; there is no tab row to hide.
constexpr int kPageLeft = 2;
// With a top of -6 and a left of 2, a page's row 13 lands on row 7 of the page area and its row
// 254 on row 248, the area's last. Columns 0..438 land on 2..440 of the area's 444.
constexpr int kPageTop = -6;
// At (2, -6), a width of 442 and a height of 255 end the container at x 444 and y 249, exactly the
// page area's right and bottom edges.
constexpr int kPageWidth = 442;
constexpr int kPageHeight = 255;

// The row has no text, no hint, no image (-1), no handler and a value of 0; only the flags vary.
constexpr ControlRow Box(ControlId id, K kind, ControlId parent, int x, int y, int w, int h, unsigned flags = 0) {
  return {id, kind, parent, x, y, w, h, "", "", -1, nullptr, flags, 0};
}
constexpr ControlRow Text(ControlId id, K kind, ControlId parent, int x, int y, int w, int h, const char* text,
                           unsigned flags = 0) {
  return {id, kind, parent, x, y, w, h, text, "", -1, nullptr, flags, 0};
}
// Each page's etched rule is two pixels high at y 203 and spans the full 438 width of the
// contents, just above the button row at y 216.
constexpr ControlRow Rule(ControlId id, ControlId page) { return Box(id, K::LoweredBevel, page, 0, 203, 438, 2); }
constexpr ControlRow PageRow(ControlId id) {
  return Box(id, K::Page, PageControl1, 0, 0, kPageWidth, kPageHeight);
}
// Image buttons are 38 x 38 at y 216, so their bottom edge is 216 + 38 = 254, the last row of a
// page's contents.
constexpr ControlRow ImageButton(ControlId id, ControlId page, int x, const char* hint, int image, H::Handler handler,
                                  unsigned flags = 0) {
  return {id, K::ImageButton, page, x, 216, 38, 38, "", hint, image, handler, flags, 0};
}
// Forward sits at x 344 and Exit at x 392: 344 + 38 = 382, which leaves a 10-pixel gap before
// Exit.
constexpr ControlRow Forward(ControlId id, ControlId page, const char* hint, int image, H::Handler handler) {
  return ImageButton(id, page, 344, hint, image, handler, kForwardStep);
}
constexpr ControlRow Exit(ControlId id, ControlId page, const char* hint, int image, H::Handler handler) {
  return ImageButton(id, page, 392, hint, image, handler, kExitStep);
}
// The last page's only button: it both goes on and leaves.
constexpr ControlRow Ok(ControlId id, ControlId page, H::Handler handler) {
  // It takes Exit's place at x 392 with image 3, and it carries both step flags, so a lookup for
  // either step finds it.
  return ImageButton(id, page, 392, "OK", 3, handler, kForwardStep | kExitStep);
}
// Gauges are 32 wide at x 395, to the right of the page text; progress becomes the row's value,
// its initial fill.
constexpr ControlRow GaugeRow(ControlId id, ControlId page, int y, int h, int progress) {
  return {id, K::Gauge, page, 395, y, 32, h, "", "", -1, nullptr, 0, progress};
}

// Order matters here. A parent's row must come before its children's rows, and within a page the
// first row with a step flag is the one the step lookup uses.
constexpr ControlRow kControls[] = {
    // Frame and header. The two raised boxes together give a light line along
    // the top and left and a two-pixel shadow along the right and bottom.
    Box(Bevel11, K::RaisedBevel, frmInstall, 1, 1, 595, 316),
    Box(Bevel10, K::RaisedBevel, frmInstall, 1, 1, 594, 315),
    Box(Bevel1, K::LoweredBevel, frmInstall, 10, 10, 130, 298),
    Box(imgSplash, K::StretchPicture, frmInstall, 11, 11, 128, 296),
    Box(panIcon, K::IconFrame, frmInstall, 146, 10, 34, 34),
    Box(imgIcon, K::Picture, panIcon, 1, 1, 32, 32),
    Text(labTitle, K::BoldLabel, frmInstall, 186, 10, 401, 13, "Software Title"),
    Box(Bevel3, K::RaisedBevel, frmInstall, 186, 26, 399, 2),
    Text(labCompany, K::Label, frmInstall, 186, 30, 401, 13, "by Quorrin"),
    Box(Panel1, K::PageArea, frmInstall, 146, 58, 444, 249),
    Box(PageControl1, K::PageContainer, Panel1, kPageLeft, kPageTop, kPageWidth, kPageHeight),
    PageRow(tabIntro),
    PageRow(tabLicense),
    PageRow(tabFolder),
    PageRow(tabInstalling),
    PageRow(tabInstalled),
    PageRow(tabUninstall),
    PageRow(tabUninstalled),

    // Intro
    Box(Panel2, K::Panel, tabIntro, 16, 24, 409, 105, kDisabled),
    Box(richAbout, K::AboutViewer, Panel2, 0, 0, 409, 105),
    Text(labWelcome, K::WrapLabel, tabIntro, 16, 150, 409, 43, "", kMainText),
    Rule(Bevel2, tabIntro),
    Text(Label11, K::Label, tabIntro, 16, 226, 249, 13, kBranding, kDisabled),
    Forward(btnShowLicense, tabIntro, "Next", 0, &H::btnShowLicenseClick),
    Exit(btnExit, tabIntro, "Exit", 2, &H::btnExitClick),

    // License
    Text(Label8, K::WrapLabel, tabLicense, 16, 22, 409, 35, ""),
    Box(richLicense, K::LicenceViewer, tabLicense, 16, 64, 401, 121, kMainText),
    Rule(Bevel4, tabLicense),
    Forward(btnAccept, tabLicense, "Accept", 0, &H::btnAcceptClick),
    Exit(btnExit2, tabLicense, "Exit", 2, &H::btnExitClick),

    // Folder. The chooser panel comes after the Choose button and its frame
    // because it covers both once shown.
    Text(Label4, K::WrapLabel, tabFolder, 16, 22, 257, 59,
         "The software will be installed to the folder shown below.  If you want to install the software to a "
         "different folder please click the 'Choose...' button.",
         kMainText),
    Box(Bevel12, K::LoweredBevel, tabFolder, 280, 24, 145, 41),
    {btnChoose, K::TextButton, tabFolder, 288, 32, 129, 25, "Choose...", "", -1, &H::btnChooseClick, 0, 0},
    Box(panChoose, K::Panel, tabFolder, 280, 24, 145, 169, kHidden),
    Box(DriveComboBox1, K::DriveSelector, panChoose, 0, 0, 145, 19),
    {DirectoryListBox1, K::FolderList, panChoose, 0, 24, 145, 119, "", "", -1, &H::DirectoryListBox1Change, 0, 0},
    {edtFolder, K::Edit, panChoose, 0, 148, 145, 21, "", "", -1, &H::edtFolderChange, 0, 0},
    Text(Label1, K::WrapLabel, tabFolder, 16, 174, 257, 27, "Click the blue arrow button to begin installation..."),
    Rule(Bevel5, tabFolder),
    Text(labInstallTo, K::Label, tabFolder, 16, 228, 321, 13, ""),
    Forward(btnGoInstall, tabFolder, "Install Now", 1, &H::btnGoInstallClick),
    Exit(btnExit3, tabFolder, "Exit", 2, &H::btnExitClick),

    // Installing: no forward button
    Text(Label5, K::WrapLabel, tabInstalling, 16, 22, 257, 163, "Installing...", kMainText),
    GaugeRow(mtrProgress, tabInstalling, 13, 180, 0),
    Rule(Bevel6, tabInstalling),
    Text(labInstallingFile, K::Label, tabInstalling, 16, 222, 321, 13, "Installing : "),
    Exit(btnExit4, tabInstalling, "Cancel & Exit", 2, &H::btnExitClick),

    // Complete
    Text(Label7, K::WrapLabel, tabInstalled, 16, 22, 257, 59, "Installation Complete.", kMainText),
    Text(chkRunProgram, K::CheckBox, tabInstalled, 160, 96, 145, 17, "Run Program", kChecked),
    GaugeRow(Gauge1, tabInstalled, 13, 180, 100),
    Rule(Bevel7, tabInstalled),
    Ok(btnComplete, tabInstalled, &H::btnCompleteClick),

    // Uninstall
    Text(labUninstall, K::WrapLabel, tabUninstall, 16, 22, 345, 91, "", kMainText),
    Rule(Bevel8, tabUninstall),
    Text(Label2, K::Label, tabUninstall, 16, 224, 249, 13, kBranding, kDisabled),
    Forward(btnUninstall, tabUninstall, "Uninstall", 1, &H::btnUninstallClick),
    Exit(btnCancel, tabUninstall, "Exit", 2, &H::btnCancelClick),

    // Uninstall result
    Text(labUninstall2, K::WrapLabel, tabUninstalled, 16, 22, 361, 35, "", kMainText),
    Text(labTraces, K::WrapLabel, tabUninstalled, 16, 78, 361, 59, ""),
    GaugeRow(mtrUninstall, tabUninstalled, 16, 173, 0),
    Rule(Bevel9, tabUninstalled),
    Ok(btnUninstallExit, tabUninstalled, &H::btnUninstallExitClick),
};

}  // namespace

std::span<const ControlRow> FormControls() { return kControls; }

// It takes a plain int so that a raw child-window id can be looked up. The scan returns the first
// match, and frmInstall, which has no row, gives nullptr.
const ControlRow* FindRow(int id) {
  for (const ControlRow& row : kControls)
    if (static_cast<int>(row.id) == id) return &row;
  return nullptr;
}

const ControlRow& RowOf(ControlId id) {
  if (const ControlRow* row = FindRow(static_cast<int>(id))) return *row;
  throw std::out_of_range("no such control");
}

// Only the seven tab rows count; PageContainer and PageArea are not pages.
bool IsPage(ControlId id) {
  for (ControlId page : kPages)
    if (page == id) return true;
  return false;
}

ControlId MainTextOf(ControlId page) {
  // Only direct children of the page are searched, so text nested inside a panel is never chosen.
  // Each page in the table has such a child, for example labWelcome for tabIntro.
  for (const ControlRow& row : kControls)
    if (row.parent == page && (row.flags & kMainText)) return row.id;
  return page;
}

ControlId PageOf(ControlId id) {
  while (id != ControlId::frmInstall && !IsPage(id)) id = RowOf(id).parent;
  return id;
}

}  // namespace varnel
