#pragma once
// Whether a file entry's relative path stays inside the folder it is written
// to. The package is input like any other: a damaged or hostile one must not
// make the installer (or varnel extract) write anywhere else.

#include <string_view>

namespace varnel {

// True when every "\"-separated component is a plain name: not empty (so no
// leading "\" and no "\\"), not made of dots and blanks only (Windows reads
// "..", ". ." and "..." as a step up or as the folder itself), and without ":"
// (a drive or a stream) or "/" (the other separator Windows accepts).
bool StaysInsideFolder(std::string_view relativePath);

}  // namespace varnel
