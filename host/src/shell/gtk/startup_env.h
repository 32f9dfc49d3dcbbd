// Environment switches for GDK and the web view, set for this process before GTK starts. The
// shell draws nothing with GL and the web view renders without acceleration, so neither needs
// the GPU set-up these switches skip:
//   GDK_GL=disable                     GDK's GL probing at display opening, which loads the
//                                      system's GL driver;
//   WEBKIT_DISABLE_DMABUF_RENDERER=1   the web view's GPU buffer sharing between its processes,
//                                      used only for accelerated compositing.
// Together they take about 150 ms off start-up under Xvfb (scripts/bench). A value the user has
// set is kept. The programs the opener starts get the environment without the switches set here.
#pragma once

#include <span>

namespace sai::gtk {

// Sets each switch the environment does not hold yet; call before gtk_init.
void apply_startup_environment();

// The names of the switches apply_startup_environment set (none before it runs).
std::span<const char* const> startup_environment_set_here();

}  // namespace sai::gtk
