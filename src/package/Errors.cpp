/*
 * Rethrows the stored failure so that its type picks the message; any other failure, even one that
 * is not a std::exception, gets the general message.
 */
#include "package/Errors.h"

namespace varnel {

std::string DamagedPackageMessage(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const MarkerNotFound&) {
    return "Can't find control information (damaged installer?)";
  } catch (const ControlBlockUnterminated&) {
    return "Control information not terminated (damaged installer?)";
  } catch (const ChecksumMismatch&) {
    return "Checksum error (damaged installer?)";
  } catch (...) {
    return "Failed to initialise (damaged installer?)";
  }
}

}  // namespace varnel
