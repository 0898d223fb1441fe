#pragma once
// The running line `varnel pack` shows on a terminal: the share of the
// product's bytes packed so far, rewritten in place, ended when the last file
// is done. Logs get no such line: the caller passes no progress there.

#include <iosfwd>

#include "PackageWriter.h"

namespace varnel {

ProgressFn ProgressLine(std::ostream& terminal);

}  // namespace varnel
