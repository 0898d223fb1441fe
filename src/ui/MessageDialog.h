#pragma once
// The typed message boxes: a kind that fixes the title and the symbol, a text,
// and the buttons the caller names, in order. The first button is the
// default; Esc gives the answer of the button that stands for "no".

#include <string>
#include <vector>

namespace varnel {

enum class DialogKind { Warning, Error, Information, Confirmation };
enum class DialogButton { Yes, No, OK, Abort, Retry, Cancel };

struct MessageDialog {
  DialogKind kind;
  std::string text;
  std::vector<DialogButton> buttons;
};

const char* DialogTitle(DialogKind kind);
const char* ButtonCaption(DialogButton button);

// What closing the box without choosing a button (Esc, the close box) answers:
// No when offered, else OK when offered, else the last button.
DialogButton EscapeAnswer(const MessageDialog& dialog);

}  // namespace varnel
