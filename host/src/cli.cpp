/*
 * Reads the program's own options and builds the help, version and usage texts from the
 * compiled-in configuration. Every argument is examined and the first mistake is returned as a
 * usage error; only then is the action chosen. Help wins over version, and both over running.
 */
#include "cli.h"

#include "config.h"

namespace sai {
namespace {

// The messages name the program by the package name, not the product name.
std::string program_name() { return std::string(app_config().package_name); }

Error usage_error(std::string_view what, std::string_view argument) {
  // Produces, for example, "<program>: unknown option '-x'; try '<program> --help'".
  return Error{usage_line(std::string(what) + " '" + std::string(argument) + "'")};
}

}  // namespace

std::string usage_line(std::string_view problem) {
  return program_name() + ": " + std::string(problem) + "; try '" + program_name() + " --help'";
}

Result<CommandLine> parse_command_line(std::span<const std::string_view> args) {
  // Every argument is checked before any is acted on, so a mistake is never hidden behind a
  // --help that happens to come first.
  bool help = false;
  bool version = false;
  bool options_ended = false;
  CommandLine line;
  for (const std::string_view arg : args) {
    // After "--" no option is recognised any more, so every later argument, a second "--"
    // included, is an unexpected argument.
    if (!options_ended && arg == "--") {
      options_ended = true;
    } else if (!options_ended && (arg == "--help" || arg == "-h")) {
      help = true;
    } else if (!options_ended && arg == "--version") {
      version = true;
    } else if (!options_ended && arg == "--verbose") {
      line.verbose = true;
    } else if (!options_ended && arg.size() > 1 && arg.front() == '-') {
      return usage_error("unknown option", arg);
    } else {
      // The window shows one built-in document: there is nothing a file or URL could name.
      return usage_error("unexpected argument", arg);
    }
  }
  // With both --help and --version, help is chosen; --verbose is kept whatever the action.
  line.action = help ? CliAction::kHelp : version ? CliAction::kVersion : CliAction::kRun;
  return line;
}

// Begins with the usage line naming the program; everything after it is fixed text, each line
// ending in a newline.
std::string usage_text() {
  return "Usage: " + program_name() + " [OPTION...]\n" +
         "Opens the SAI Velquor diagnostic assistant for Orvane UPS units (SAI) in a window.\n"
         "\n"
         "Options:\n"
         "  -h, --help                show this help and exit\n"
         "      --version             show the name and version and exit\n"
         "      --verbose             write every log message, debug lines included, to\n"
         "                            standard error\n"
         "\n"
         "Checking units on a NUT server (no window, no display needed):\n"
         "      --check UNIT@HOST[:PORT]  one unit; PORT is 3493 unless given\n"
         "      --check-all HOST[:PORT]   every unit of the server\n"
         "      --lang es|en|pt           language of the lines (default: the one last\n"
         "                                chosen in the window, else es)\n"
         "      --json                    one JSON document instead of the lines\n"
         "  One line per unit: model, status flags in words, matched diagnoses with their\n"
         "  severity. Exit status: 0 OK, 1 WARNING (a warning-level diagnosis, or a report\n"
         "  with no diagnosis), 2 CRITICAL (a major or critical diagnosis), 3 UNKNOWN (server\n"
         "  unreachable, unit unknown, model not recognised, protocol error, or a mistake in\n"
         "  these options), with the reason on the line. With --check-all the worst unit\n"
         "  decides: CRITICAL, then WARNING, then UNKNOWN, then OK.\n"
         "\n"
         "GTK options:\n"
         "      --display=DISPLAY     X display to use\n"
         "      --class=CLASS         program class as used by the window manager\n"
         "      --gtk-module=MODULES  load additional GTK modules\n"
         "      --g-fatal-warnings    make all warnings fatal\n"
         "\n"
         "Exit status: 0 when the window is closed, 2 for a command line that cannot be used,\n"
         "101 when the application cannot start or fails while running (for example without a\n"
         "display).\n";
}

// One line: the package name, a space, the configured version and a newline.
std::string version_text() {
  return program_name() + " " + std::string(app_config().version) + "\n";
}

}  // namespace sai
