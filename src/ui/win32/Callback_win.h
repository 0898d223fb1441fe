#pragma once
// The one barrier between the program's code and the system's: every window
// procedure, dialog procedure and callback the program hands to Windows runs
// its body through Shielded. On i686 an exception cannot unwind through the
// system's own frames, so one that reached them would end the process.
//
// The form's handlers, and what a control does for the user's input, report
// their errors in the general error box themselves (FormHandlers::Raise and
// Guard). Whatever else escapes a body (painting, a control's bookkeeping,
// an allocation failure) is dropped here, and Windows is given the
// callback's safe answer instead.

#include <utility>

namespace varnel::win32 {

template <class Result, class Body>
Result Shielded(Result safeAnswer, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    return safeAnswer;
  }
}

}  // namespace varnel::win32
