/*
 * Raise calls the member handler on this object inside Guard's catch-all.
 */
#include "ui/FormHandlers.h"

namespace varnel {

void FormHandlers::Raise(Handler handler) noexcept {
  Guard([this, handler] { (this->*handler)(); });
}

}  // namespace varnel
