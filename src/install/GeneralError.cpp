/*
 * Turns a caught error into the text of the general error box.
 */
#include "install/GeneralError.h"

#include <stdexcept>

namespace varnel {

std::string GeneralErrorText(std::string_view message) {
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

std::string ErrorMessage(std::exception_ptr error) {
  try {
    // Rethrown to reach its type; errors outside std::exception get a fixed text.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unexpected failure";
  }
}

}  // namespace varnel
