/*
 * Keeps one process-wide log sink behind a mutex. set_log_sink replaces it, and log hands each
 * message to it while holding that lock, so deliveries never overlap. Messages are dropped while
 * no sink is set.
 */
#include "log.h"

#include <mutex>

namespace sai {
namespace {

std::mutex& sink_mutex() {
  static std::mutex mutex;
  return mutex;
}

LogSink& current_sink() {
  static LogSink sink;
  return sink;
}

}  // namespace

void set_log_sink(LogSink sink) {
  std::lock_guard lock(sink_mutex());
  current_sink() = std::move(sink);
}

void log(LogLevel level, std::string_view message) {
  std::lock_guard lock(sink_mutex());
  if (current_sink()) current_sink()(level, message);
}

}  // namespace sai
