#pragma once
// The varnel commands. Each returns the process exit code and writes its
// report to out and its complaints to err.

#include <iosfwd>
#include <string>

namespace varnel {

int PackCommand(const std::string& manifest, const std::string& stub, const std::string& output, std::ostream& err);
int ListCommand(const std::string& installer, std::ostream& out, std::ostream& err);
int VerifyCommand(const std::string& installer, std::ostream& out, std::ostream& err);
int ExtractCommand(const std::string& installer, const std::string& folder, std::ostream& out, std::ostream& err);

}  // namespace varnel
