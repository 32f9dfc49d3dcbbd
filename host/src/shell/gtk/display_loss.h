// Losing the display (the X server ends, the connection breaks) makes Xlib end the process with
// status 1 and no word. The run ends instead like every other fatal failure: one line on
// standard error and the fatal exit status. Kept apart because the X headers' macros clash with
// the core's names.
#pragma once

#include <string>

namespace sai::gtk {

// Call once the display is open; does nothing on a display that is not X11.
void end_on_display_loss(std::string line, int status);

}  // namespace sai::gtk
