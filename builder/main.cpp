// varnel: builds installers from a manifest and inspects them without running them.
//
// Exit codes: 0 done, 1 the command failed (one line on standard error naming
// the file), 2 the command line was wrong (the usage on standard error).

#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

#include "Commands.h"
#include "HostProcess.h"
#include "ProgressLine.h"

int main(int argc, char** argv) {
  CLI::App app("Builds installers from a manifest and inspects them without running them.", "varnel");
  app.set_version_flag("--version", "varnel " VARNEL_VERSION);
  app.require_subcommand(1);
  bool quiet = false;
  app.add_flag("-q,--quiet", quiet, "Print nothing but errors (and list's report)");
  app.fallthrough();  // -q also after the command's name
  // On Windows CLI11 takes "/x" for an option; paths from Wine start so too.
  app.allow_windows_style_options(false);

  std::string manifest, stub, output, installer, folder;
  CLI::App* pack = app.add_subcommand("pack", "Pack a product into an installer");
  pack->add_option("MANIFEST", manifest, "The product's manifest")->required();
  pack->add_option("-o,--output", output, "The installer to write")->required();
  pack->add_option("--stub", stub, "The installer stub (default: the one installed with varnel)");
  bool followLinks = false;
  pack->add_flag("--follow-links", followLinks,
                 "Pack links to files outside the product folder as those files (refused otherwise)");
  CLI::App* list = app.add_subcommand("list", "Show an installer's keys and blocks");
  CLI::App* verify = app.add_subcommand("verify", "Check an installer's checksum and every block");
  CLI::App* extract = app.add_subcommand("extract", "Write an installer's product files into a folder");
  for (CLI::App* command : {list, verify, extract})
    command->add_option("INSTALLER", installer, "An installer, or an uninstall.exe")->required();
  extract->add_option("FOLDER", folder, "Where the files go")->required();
  int codePage = varnel::CodePage::kDefault;
  for (CLI::App* command : {list, extract})
    command->add_option("--code-page", codePage, "The code page the installer's texts were packed in (default 1252)");

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);  // --help and --version, on standard output
  } catch (const CLI::ParseError& e) {
    std::cerr << "varnel: " << e.what() << "\n\n" << app.help();
    return 2;
  }

  std::optional<varnel::CodePage> page;
  try {
    page.emplace(codePage);
  } catch (const std::invalid_argument& e) {
    std::cerr << "varnel: " << e.what() << "\n";
    return 2;
  }

  std::ostream silent(nullptr);
  std::ostream& report = quiet ? silent : std::cout;
  if (pack->parsed()) {
    const varnel::ProgressFn progress =
        quiet || !varnel::ErrorStreamIsTerminal() ? varnel::ProgressFn() : varnel::ProgressLine(std::cerr);
    return varnel::PackCommand(manifest, stub, output, report, std::cerr, progress,
                               followLinks ? varnel::OutsideFileLinks::Follow : varnel::OutsideFileLinks::Refuse);
  }
  if (list->parsed()) return varnel::ListCommand(installer, std::cout, std::cerr, *page);
  if (verify->parsed()) return varnel::VerifyCommand(installer, report, std::cerr);
  return varnel::ExtractCommand(installer, folder, report, std::cerr, *page);
}
