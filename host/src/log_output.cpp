#include "log_output.h"

#include <glib.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_set>

#include "glib_ptr.h"
#include "log.h"

namespace sai {
namespace {

// GTK cannot give the web view GL because the start-up environment switches GL off on purpose
// (shell/gtk/startup_env.h); the web view's notice about it tells the user nothing.
constexpr std::string_view kExpectedNotices[] = {
    "Disabled hardware acceleration because GTK failed to initialize GL",
};

// A library that keeps finding new texts to warn about (an address in each) must not grow the
// memory of distinct messages for ever; past this many, the rest are dropped after one line.
constexpr std::size_t kMaxDistinctMessages = 512;

struct OutputState {
  std::mutex mutex;
  LogOutputOptions options;
  std::unordered_set<std::string> written;
  bool overflow_said = false;
};

OutputState& output() {
  static OutputState state;
  return state;
}

std::string_view field(const GLogField* fields, gsize count, std::string_view key) {
  for (gsize i = 0; i < count; ++i)
    if (key == fields[i].key && fields[i].value)
      return fields[i].length < 0
                 ? std::string_view(static_cast<const char*>(fields[i].value))
                 : std::string_view(static_cast<const char*>(fields[i].value), fields[i].length);
  return {};
}

bool is_expected_notice(std::string_view message) {
  for (const auto notice : kExpectedNotices)
    if (message.substr(0, notice.size()) == notice) return true;
  return false;
}

void emit(const LogOutputOptions& options, std::string_view line) {
  if (options.write) {
    options.write(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

// False for a warning or error already written, so that each reaches the user once.
bool first_time(OutputState& state, GLogLevelFlags level, std::string_view domain,
                std::string_view message) {
  if (state.written.size() >= kMaxDistinctMessages) {
    if (!state.overflow_said)
      emit(state.options, "further distinct warnings are not shown (use --verbose)\n");
    state.overflow_said = true;
    return false;
  }
  std::string key = std::to_string(level & G_LOG_LEVEL_MASK);
  key.append(1, '\x1f').append(domain).append(1, '\x1f').append(message);
  return state.written.insert(std::move(key)).second;
}

GLogWriterOutput write_log(GLogLevelFlags level, const GLogField* fields, gsize count,
                           gpointer) noexcept {
  OutputState& state = output();
  const std::lock_guard lock(state.mutex);
  const std::string_view domain = field(fields, count, "GLIB_DOMAIN");
  const std::string_view message = field(fields, count, "MESSAGE");
  const bool chatty = (level & (G_LOG_LEVEL_DEBUG | G_LOG_LEVEL_INFO)) != 0;
  const std::string domain_text(domain);
  if (!state.options.verbose) {
    if (chatty &&
        g_log_writer_default_would_drop(level, domain.empty() ? nullptr : domain_text.c_str()))
      return G_LOG_WRITER_HANDLED;
    if (is_expected_notice(message)) return G_LOG_WRITER_HANDLED;
    if (!chatty && !first_time(state, level, domain, message)) return G_LOG_WRITER_HANDLED;
  }
  const GCharPtr line(g_log_writer_format_fields(level, fields, count, FALSE));
  if (!line) return G_LOG_WRITER_UNHANDLED;
  emit(state.options, std::string(line.get()) + "\n");
  return G_LOG_WRITER_HANDLED;
}

GLogLevelFlags glib_level(LogLevel level) {
  switch (level) {
    case LogLevel::kDebug:
      return G_LOG_LEVEL_DEBUG;
    case LogLevel::kInfo:
      return G_LOG_LEVEL_INFO;
    case LogLevel::kWarning:
      return G_LOG_LEVEL_WARNING;
    case LogLevel::kError:
      // G_LOG_LEVEL_ERROR would abort the process: the host's errors are reported, not fatal.
      return G_LOG_LEVEL_CRITICAL;
  }
  return G_LOG_LEVEL_WARNING;
}

void log_to_glib(LogLevel level, std::string_view message) {
  const std::string text(message);
  const GLogField fields[] = {
      {"GLIB_DOMAIN", kLogDomain, -1},
      {"MESSAGE", text.c_str(), -1},
  };
  g_log_structured_array(glib_level(level), fields, G_N_ELEMENTS(fields));
}

}  // namespace

void install_log_output(LogOutputOptions options) {
  static std::once_flag installed;
  {
    OutputState& state = output();
    const std::lock_guard lock(state.mutex);
    state.options = std::move(options);
    state.written.clear();
    state.overflow_said = false;
  }
  std::call_once(installed, [] { g_log_set_writer_func(write_log, nullptr, nullptr); });
  set_log_sink(log_to_glib);
}

}  // namespace sai
