// sai-tools-orvane: opens the main window and shows the embedded diagnostic page.
#include <cstdio>
#include <string_view>
#include <vector>

#include "app.h"
#include "cli.h"
#include "log_output.h"
#include "nut/nut_check.h"
#include "shell/gtk/desktop.h"
#include "shell/gtk/toolkit_options.h"

int main(int argc, char** argv) {
  // The monitoring check needs no display, so it runs before anything of the toolkit.
  if (const std::vector<std::string_view> all(argv + 1, argv + argc); sai::nut::wants_check(all))
    return sai::nut::check_main(all);
  if (const sai::Status taken = sai::gtk::take_toolkit_options(argc, argv); !taken) {
    std::fprintf(stderr, "%s\n", sai::usage_line(taken.error().message).c_str());
    return sai::kUsageExitStatus;
  }
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const auto line = sai::parse_command_line(args);
  if (!line) {
    std::fprintf(stderr, "%s\n", line.error().message.c_str());
    return sai::kUsageExitStatus;
  }
  sai::install_log_output({.verbose = line.value().verbose, .write = {}});
  switch (line.value().action) {
    case sai::CliAction::kHelp:
      std::fputs(sai::usage_text().c_str(), stdout);
      return 0;
    case sai::CliAction::kVersion:
      std::fputs(sai::version_text().c_str(), stdout);
      return 0;
    case sai::CliAction::kRun:
      break;
  }
  return sai::gtk::run_desktop(sai::generated_context);
}
