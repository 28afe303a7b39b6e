#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/app_options.h"

namespace AddonShelf {

// The exit codes, as the manual page and README tell them.
enum ExitCode : int {
  kExitSuccess = 0,
  kExitFailure = 1,         // the start, a script, the tour or --check-assets failed
  kExitBadCommandLine = 2,  // also: no assets found, since only --assets can help then
};

// What the command line asked for, before main() turns it into AppOptions.
struct CommandLine {
  AppOptions options;
  bool checkAssets = false;
  std::string safeArea;
  std::uint32_t seed = 0;
  CLI::Option* seedOption = nullptr;
};

// The one table of the app's options, with its name, summary and --version:
// --help, the man page and main() all read this.
std::unique_ptr<CLI::App> MakeCommandLine(CommandLine& target);

// Parses argv into the table's target. --help and --version print to out and
// give kExitSuccess; a bad command line gives kExitBadCommandLine after one
// line on err naming the fault. Nothing (and no code) when the run goes on.
std::optional<int> ParseCommandLine(CLI::App& cli, int argc, const char* const* argv,
                                    std::ostream& out, std::ostream& err);

// "addonshelf 1.2.3".
std::string VersionText();

}  // namespace AddonShelf
