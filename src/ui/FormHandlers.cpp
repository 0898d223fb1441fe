#include "ui/FormHandlers.h"

namespace varnel {

void FormHandlers::Raise(Handler handler) noexcept {
  try {
    (this->*handler)();
  } catch (...) {
    ReportUnhandled(std::current_exception());
  }
}

}  // namespace varnel
