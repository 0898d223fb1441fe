#pragma once
// The varnel commands. Each returns the process exit code and writes its
// report to out and its complaints to err.

#include <iosfwd>
#include <string>

#include "CodePage.h"
#include "PackageWriter.h"
#include "ProductTree.h"

namespace varnel {

// An empty stub is the one installed with varnel. progress, when set, is
// told as the product's files are packed; the line saying what was written
// goes to out. outsideFileLinks says whether links to files outside the
// product folder are packed as those files.
int PackCommand(const std::string& manifest, const std::string& stub, const std::string& output, std::ostream& out,
                std::ostream& err, const ProgressFn& progress = {},
                OutsideFileLinks outsideFileLinks = OutsideFileLinks::Refuse);
// A package does not say which code page its texts are in: list shows them,
// and extract names the files, as codePage reads them.
int ListCommand(const std::string& installer, std::ostream& out, std::ostream& err,
                const CodePage& codePage = CodePage());
int VerifyCommand(const std::string& installer, std::ostream& out, std::ostream& err);
int ExtractCommand(const std::string& installer, const std::string& folder, std::ostream& out, std::ostream& err,
                   const CodePage& codePage = CodePage());

}  // namespace varnel
