// Where log messages go: GLib's and the libraries' (GTK, WebKit) as well as the host's own, all
// through one GLib writer. Warnings and errors always reach standard error, each distinct one
// once, so a warning repeated per frame does not bury the rest; debug and info messages only
// with --verbose or for the domains G_MESSAGES_DEBUG names.
#pragma once

#include <functional>
#include <string_view>

namespace sai {

// The domain of the host's own messages (G_MESSAGES_DEBUG=sai shows its debug lines).
inline constexpr char kLogDomain[] = "sai";

struct LogOutputOptions {
  bool verbose = false;
  // Receives each line with its newline; standard error when empty.
  std::function<void(std::string_view)> write;
};

// Installs the writer on the first call (GLib takes one per process); every call routes sai::log
// to it, sets the options and forgets which messages were already written.
void install_log_output(LogOutputOptions options);

}  // namespace sai
