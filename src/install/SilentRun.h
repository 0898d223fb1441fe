#pragma once
// The silent face of the wizard, for deployment without clicks: the very same
// start-up, installation run and uninstall run, driven through a window that
// shows nothing, as a user would drive the wizard who accepts every
// proposal. Running silently is accepting the licence.

#include <optional>
#include <string>

#include "install/TfrmInstall.h"
#include "ui/headless/HeadlessView.h"

namespace varnel {

// Answers every box by itself: Yes where it is offered (an existing folder is
// installed into), otherwise the box's first button.
class SilentView final : public HeadlessView {
 public:
  using HeadlessView::HeadlessView;
  DialogButton ShowDialog(const MessageDialog& dialog) override;
};

// Start-up, then the uninstall run in uninstall mode, or else the
// installation into `folder` (the proposed folder when none is given)
// without starting the program. `form` works on `view`, maybe through a
// view that logs. Returns the exit code.
int RunSilently(TfrmInstall& form, SilentView& view, const std::optional<std::string>& folder);

}  // namespace varnel
