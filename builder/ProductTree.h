#pragma once
// The product folder as the package will carry it: every regular file below
// it, in a fixed order, with Windows-style relative paths in the package's
// code page. Links are packed as what they lead to, under their own names,
// only where that gives a faithful copy of the folder.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "CodePage.h"

namespace varnel {

struct ProductFile {
  std::string path;  // relative, "\"-separated, in the code page, as written into the file entry
  std::filesystem::path source;
  uint64_t size = 0;
};

// A link to a file outside the product folder packs a copy of a file the
// vendor may not mean to ship: refused unless the vendor says so.
enum class OutsideFileLinks { Refuse, Follow };

// Sorted by path so the same folder always gives the same package. Throws
// std::runtime_error naming the file when the end user's Windows could not
// create it as packed: a name Windows refuses, a character the code page
// lacks, two paths Windows takes for one, a path too long for any
// installation folder. Throws, naming it, for what a package cannot carry
// faithfully: a device, socket or fifo, a link that leads nowhere, a linked
// folder that leads outside the product folder or into a folder that holds
// it, and a link to a file outside the product folder unless outsideFileLinks
// says Follow. A linked folder that leads inside the product is walked like
// a folder. Paths that leave little room for the installation folder are
// reported on `warnings`, one line each.
std::vector<ProductFile> ListProduct(const std::filesystem::path& folder, const CodePage& codePage,
                                     std::ostream& warnings,
                                     OutsideFileLinks outsideFileLinks = OutsideFileLinks::Refuse);

}  // namespace varnel
