#include "ui/FormHandlers.h"

namespace varnel {

void FormHandlers::Raise(Handler handler) noexcept {
  Guard([this, handler] { (this->*handler)(); });
}

void FormHandlers::Guard(const std::function<void()>& action) noexcept {
  try {
    action();
  } catch (...) {
    ReportUnhandled(std::current_exception());
  }
}

}  // namespace varnel
