#pragma once
// Where a product goes, as its package's Architecture and Scope say. A 64-bit
// product goes where 64-bit programs go on 64-bit Windows, not where Windows
// redirects this 32-bit program; a product for one user goes into that
// user's own folders and registry, which need no administrator rights. A
// package without the keys, or with a value no builder writes, is a 32-bit
// product for the whole machine, as every package was before them.

#include <string_view>

#include "package/ControlList.h"
#include "system/Services.h"

namespace varnel {

struct ProductPlacement {
  bool x64 = false;
  bool forUser = false;
};

ProductPlacement ReadPlacement(const ControlList& controlList);

// The product's entry in the list of programs: below the user's root for one
// user, in the 64-bit programs' view for a 64-bit product.
RegistryKey UninstallEntry(std::string_view appName, const ProductPlacement& placement);

}  // namespace varnel
