// Host log. Messages go to the installed sink: the application's is the GLib writer of
// log_output.h (standard error); tests install one to observe them.
#pragma once

#include <functional>
#include <string_view>

namespace sai {

enum class LogLevel { kDebug, kInfo, kWarning, kError };
using LogSink = std::function<void(LogLevel, std::string_view)>;

void set_log_sink(LogSink sink);
void log(LogLevel level, std::string_view message);

}  // namespace sai
