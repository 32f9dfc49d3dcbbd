// The executable's own command-line options. The toolkit's options (--display and the like) are
// taken out of the arguments before these are read, so whatever is left is ours or a mistake.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "result.h"

namespace sai {

// The status for a command line that cannot be used, as other command-line programs do.
inline constexpr int kUsageExitStatus = 2;

enum class CliAction { kRun, kHelp, kVersion };

struct CommandLine {
  CliAction action = CliAction::kRun;
  bool verbose = false;  // every log message on standard error, debug lines included
};

// Reads the arguments after the program name. A mistake (an unknown option, any argument that
// is not an option) comes back as one line that names it and points at --help.
Result<CommandLine> parse_command_line(std::span<const std::string_view> args);

// One line for standard error: the problem with the command line and the hint to use --help.
std::string usage_line(std::string_view problem);

std::string usage_text();
// The program's name and the version it was built as.
std::string version_text();

}  // namespace sai
