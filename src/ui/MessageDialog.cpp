/*
 * Maps dialog kinds and buttons to their titles and captions, and picks the answer a box gives
 * when it is closed without choosing a button.
 */
#include "ui/MessageDialog.h"

#include <algorithm>

namespace varnel {

const char* DialogTitle(DialogKind kind) {
  switch (kind) {
    case DialogKind::Warning: return "Warning";
    case DialogKind::Error: return "Error";
    case DialogKind::Information: return "Information";
    case DialogKind::Confirmation: return "Confirm";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

const char* ButtonCaption(DialogButton button) {
  switch (button) {
    case DialogButton::Yes: return "&Yes";
    case DialogButton::No: return "&No";
    case DialogButton::OK: return "OK";
    case DialogButton::Abort: return "&Abort";
    case DialogButton::Retry: return "&Retry";
    case DialogButton::Cancel: return "Cancel";
  }
  return "";
}

DialogButton EscapeAnswer(const MessageDialog& dialog) {
  auto offers = [&](DialogButton b) { return std::ranges::find(dialog.buttons, b) != dialog.buttons.end(); };
  if (offers(DialogButton::No)) return DialogButton::No;
  if (offers(DialogButton::OK)) return DialogButton::OK;
  // For example, {Yes, No, Cancel} gives No, {Abort, Retry} gives Retry, and an empty list gives
  // OK.
  return dialog.buttons.empty() ? DialogButton::OK : dialog.buttons.back();
}

}  // namespace varnel
