#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace varnel {

// The text of the box for errors that escape a handler: the message, with a
// full stop added when its last character sorts after ".", as "error" or "7"
// do but ")" or "!" do not.
std::string GeneralErrorText(std::string_view message);

// The message of any caught error.
std::string ErrorMessage(std::exception_ptr error);

}  // namespace varnel
