// The log writer: warnings from any library reach standard error once each, debug lines only
// when asked for, and the host's own messages take the same way.
#include "log_output.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log.h"

namespace sai {
namespace {

// Installs the log output with a sink that stores lines instead of writing them to standard error,
// so tests can count exactly what would have been written.
struct Captured {
  std::vector<std::string> lines;
  void install(bool verbose) {
    install_log_output(
        {.verbose = verbose, .write = [this](std::string_view line) { lines.emplace_back(line); }});
  }
  bool has(std::string_view text) const {
    for (const auto& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST(LogOutput, WritesEachWarningOnceAndHidesDebugByDefault) {
  // Cleared so a value from the environment cannot make debug lines appear.
  g_unsetenv("G_MESSAGES_DEBUG");
  Captured out;
  out.install(false);
  for (int i = 0; i < 3; ++i) g_log("Gtk", G_LOG_LEVEL_WARNING, "no accessibility bus");
  g_log("Gtk", G_LOG_LEVEL_CRITICAL, "assertion failed");
  g_log("WebKit", G_LOG_LEVEL_WARNING, "no accessibility bus");
  g_log("Gtk", G_LOG_LEVEL_DEBUG, "a frame was drawn");
  g_log("Gtk", G_LOG_LEVEL_INFO, "theme loaded");
  log(LogLevel::kWarning, "web process ended");
  log(LogLevel::kWarning, "web process ended");
  log(LogLevel::kDebug, "asset fallback");
  g_log("WebKit", G_LOG_LEVEL_WARNING,
        "Disabled hardware acceleration because GTK failed to initialize GL");

  // Eleven calls leave four lines. The Gtk warning appears once despite three repeats, then come
  // the critical, the same text under WebKit, and the host's warning once; debug and info lines
  // are hidden, and the WebKit hardware-acceleration warning is not among the four.
  ASSERT_EQ(out.lines.size(), 4u) << testing::PrintToString(out.lines);
  EXPECT_NE(out.lines[0].find("Gtk-WARNING"), std::string::npos);
  // The written line ends with a newline after the message.
  EXPECT_NE(out.lines[0].find("no accessibility bus\n"), std::string::npos);
  EXPECT_NE(out.lines[1].find("Gtk-CRITICAL"), std::string::npos);
  // The same text from another domain is another message.
  EXPECT_NE(out.lines[2].find("WebKit-WARNING"), std::string::npos);
  EXPECT_NE(out.lines[3].find("sai-WARNING"), std::string::npos);
  EXPECT_NE(out.lines[3].find("web process ended"), std::string::npos);
}

// With verbose on, each of the five calls gives a line: the repeated warning both times, both
// debug lines and the host's info line.
TEST(LogOutput, VerboseShowsEverythingEveryTime) {
  Captured out;
  out.install(true);
  g_log("Gtk", G_LOG_LEVEL_WARNING, "repeated");
  g_log("Gtk", G_LOG_LEVEL_WARNING, "repeated");
  g_log("Gtk", G_LOG_LEVEL_DEBUG, "a frame was drawn");
  log(LogLevel::kDebug, "asset fallback");
  log(LogLevel::kInfo, "file dropped");
  EXPECT_EQ(out.lines.size(), 5u) << testing::PrintToString(out.lines);
  EXPECT_TRUE(out.has("sai-DEBUG"));
  EXPECT_TRUE(out.has("a frame was drawn"));
}

// When G_MESSAGES_DEBUG names "sai", the host's debug lines show without verbose, while Gtk's stay
// hidden.
TEST(LogOutput, MessagesDebugNamesTheDomainsWhoseDebugLinesShow) {
  g_setenv("G_MESSAGES_DEBUG", "sai", TRUE);
  Captured out;
  out.install(false);
  log(LogLevel::kDebug, "asset fallback");
  g_log("Gtk", G_LOG_LEVEL_DEBUG, "a frame was drawn");
  // Unset at once, so later tests start without it.
  g_unsetenv("G_MESSAGES_DEBUG");
  EXPECT_TRUE(out.has("asset fallback"));
  EXPECT_FALSE(out.has("a frame was drawn"));
}

}  // namespace
}  // namespace sai
