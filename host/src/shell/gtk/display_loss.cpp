#include "shell/gtk/display_loss.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <unistd.h>

namespace sai::gtk {
namespace {

// Nothing can return to main from the handler (Xlib exits when it returns), so the line is
// made in advance and the handler only writes it.
std::string g_line;
int g_status = 1;

int on_display_lost(Display*) noexcept {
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
