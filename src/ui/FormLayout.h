#pragma once
// The wizard window as data: every control with its kind, parent, position and
// size in pixels at 96 DPI (the real window scales them to its own DPI), its
// text, hint, image, state and event. Both view backends are built from this
// one table.

#include <span>

#include "ui/FormHandlers.h"

namespace varnel {

// Stable control ids; the Win32 backend uses them as child-window ids.
enum class ControlId : int {
  frmInstall = 100,
  // frame and header
  Bevel11, Bevel10, Bevel1, imgSplash, panIcon, imgIcon, labTitle, Bevel3, labCompany,
  Panel1, PageControl1,
  // pages, in page-control order
  tabIntro, tabLicense, tabFolder, tabInstalling, tabInstalled, tabUninstall, tabUninstalled,
  // Intro
  Panel2, richAbout, labWelcome, Bevel2, Label11, btnShowLicense, btnExit,
  // License
  Label8, richLicense, Bevel4, btnAccept, btnExit2,
  // Folder
  Label4, Bevel12, btnChoose, panChoose, DriveComboBox1, DirectoryListBox1, edtFolder, Label1,
  Bevel5, labInstallTo, btnGoInstall, btnExit3,
  // Installing
  Label5, mtrProgress, Bevel6, labInstallingFile, btnExit4,
  // Complete
  Label7, chkRunProgram, Gauge1, Bevel7, btnComplete,
  // Uninstall
  labUninstall, Bevel8, Label2, btnUninstall, btnCancel,
  // Uninstall result
  labUninstall2, labTraces, mtrUninstall, Bevel9, btnUninstallExit,
};

enum class ControlKind {
  RaisedBevel,     // bevel box; two pixels high it is a raised rule
  LoweredBevel,    // bevel box; two pixels high it is an etched rule
  Panel,           // plain container
  IconFrame,       // black container with a lowered edge
  PageArea,        // clips the page container
  PageContainer,   // shows one page at a time, no tabs
  Page,
  StretchPicture,  // any picture fills the box
  Picture,         // drawn at its own size from the top-left corner
  Label,           // one line, no wrapping
  BoldLabel,
  WrapLabel,       // breaks lines at the box width
  ImageButton,
  TextButton,
  AboutViewer,     // rich text, takes no input at all
  LicenceViewer,   // rich text, scrolls, selects and copies
  Gauge,
  CheckBox,
  Edit,
  DriveSelector,
  FolderList,
};

enum ControlFlag : unsigned {
  kDisabled = 1u << 0,
  kHidden = 1u << 1,
  kChecked = 1u << 2,
  // The button that takes the page's step forward (Enter), and the one that
  // leaves the page (Esc, and any close request). A page whose only button
  // is its OK has that one for both.
  kForwardStep = 1u << 3,
  kExitStep = 1u << 4,
  // What a screen reader is sent to when the page is shown.
  kMainText = 1u << 5,
};

struct ControlRow {
  ControlId id;
  ControlKind kind;
  ControlId parent;
  int x, y, width, height;
  const char* text;
  const char* hint;
  int image;  // index into the button image list, -1 for none
  FormHandlers::Handler handler;
  unsigned flags;
  int value;  // a gauge's initial progress
};

inline constexpr int kClientWidth = 596;
inline constexpr int kClientHeight = 317;
inline constexpr const char* kFormCaption = "Varnel Installation System";

// The pages in page-control order.
inline constexpr ControlId kPages[] = {ControlId::tabIntro,      ControlId::tabLicense,  ControlId::tabFolder,
                                       ControlId::tabInstalling, ControlId::tabInstalled, ControlId::tabUninstall,
                                       ControlId::tabUninstalled};

// Every control in creation order: a parent always comes before its children.
std::span<const ControlRow> FormControls();

// nullptr for an id that is not in the table.
const ControlRow* FindRow(int id);
// Throws std::out_of_range for an id that is not in the table.
const ControlRow& RowOf(ControlId id);

// The page that holds a control, or frmInstall for the header and frame.
ControlId PageOf(ControlId id);

bool IsPage(ControlId id);

// The page's main text (kMainText); the page itself when it has none.
ControlId MainTextOf(ControlId page);

}  // namespace varnel
