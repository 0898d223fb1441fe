#pragma once
// The silent face of the wizard, for deployment without clicks: the very same
// start-up, installation run and uninstall run, driven through a window that
// shows nothing, as a user would drive the wizard who accepts every
// proposal. Running silently is accepting the licence.

#include <chrono>
#include <optional>
#include <string>

#include "install/TfrmInstall.h"
#include "ui/headless/HeadlessView.h"

namespace varnel {

// Answers every box by itself: Yes where it is offered (an existing folder is
// installed into); Retry for a file another program holds, after a pause,
// until about ten seconds have gone by, then Cancel; otherwise the box's
// first button.
class SilentView final : public HeadlessView {
 public:
  explicit SilentView(Services& services, std::chrono::milliseconds retryPause = std::chrono::seconds(1))
      : HeadlessView(services), retryPause_(retryPause) {}
  DialogButton ShowDialog(const MessageDialog& dialog) override;

 private:
  static constexpr int kRetries = 10;
  std::chrono::milliseconds retryPause_;
  int retries_ = 0;
};

// Start-up, then the uninstall run in uninstall mode, or else the
// installation into `folder` (the proposed folder when none is given)
// without starting the program. `form` works on `view`, maybe through a
// view that logs. Returns the exit code.
int RunSilently(TfrmInstall& form, SilentView& view, const std::optional<std::string>& folder);

}  // namespace varnel
