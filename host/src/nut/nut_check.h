// The command-line check for monitoring systems: --check UNIT@HOST[:PORT] or --check-all
// HOST[:PORT] reads units from a NUT server without a display and prints one line per unit
// (model, flags in words, matched diagnoses with severity), ending with the monitoring-plugin
// exit statuses: 0 OK, 1 WARNING, 2 CRITICAL, 3 UNKNOWN.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "result.h"
#include "unit_choices.h"

namespace sai::nut {

inline constexpr int kCheckOk = 0;
inline constexpr int kCheckWarning = 1;
inline constexpr int kCheckCritical = 2;
inline constexpr int kCheckUnknown = 3;
inline constexpr std::uint16_t kDefaultPort = 3493;

struct CheckRequest {
  bool all = false;
  std::string unit;  // empty with --check-all
  std::string host;
  std::uint16_t port = kDefaultPort;
  std::string lang;  // es, en or pt; empty: the one last chosen in the window, else es
  bool json = false;
  UnitChoices remembered;  // what the window kept: the language and models picked for units
};

// True when the arguments ask for a check; then they are all read as check options.
bool wants_check(std::span<const std::string_view> args);

// The check's options; a mistake comes back as one line naming it.
Result<CheckRequest> parse_check_arguments(std::span<const std::string_view> args);

// "HOST[:PORT]" or "[IPV6][:PORT]" into host and port.
Result<std::pair<std::string, std::uint16_t>> parse_server(std::string_view text);

// Runs the check on the calling thread's main context; `out` receives the lines (or the JSON).
int run_check(CheckRequest request, std::string& out);

// The whole check as main calls it: parse, run, print; returns the exit status.
int check_main(std::span<const std::string_view> args);

}  // namespace sai::nut
