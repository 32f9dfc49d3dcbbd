#include "shell/gtk/display_loss.h"

#include <X11/Xlib.h>
#include <dirent.h>
#include <gdk/gdkx.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sai::gtk {
namespace {

// Nothing can return to main from the handler (Xlib exits when it returns), so the line is
// made in advance and the handler only writes it.
std::string g_line;
int g_status = 1;

// The engine's helper processes share standard error, and one that is starting while the
// display goes says so too: they end first, so the run's one line is the last word.
void end_helper_processes() {
  DIR* processes = opendir("/proc");
  if (!processes) return;
  const pid_t self = getpid();
  while (const dirent* entry = readdir(processes)) {
    const long pid = std::strtol(entry->d_name, nullptr, 10);
    if (pid <= 0) continue;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    FILE* stat = std::fopen(path, "r");
    if (!stat) continue;
    long parent = 0;
    // pid (name) state ppid: the name may hold spaces but not ") ".
    char text[512];
    const std::size_t length = std::fread(text, 1, sizeof text - 1, stat);
    std::fclose(stat);
    text[length] = '\0';
    if (const char* close = std::strrchr(text, ')')) std::sscanf(close + 1, " %*c %ld", &parent);
    if (parent == self) kill(static_cast<pid_t>(pid), SIGKILL);
  }
  closedir(processes);
}

int on_display_lost(Display*) noexcept {
  end_helper_processes();
  [[maybe_unused]] const auto written = write(STDERR_FILENO, g_line.data(), g_line.size());
  _exit(g_status);
}

}  // namespace

void end_on_display_loss(std::string line, int status) {
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return;
  g_line = std::move(line) + "\n";
  g_status = status;
  XSetIOErrorHandler(on_display_lost);
}

}  // namespace sai::gtk
