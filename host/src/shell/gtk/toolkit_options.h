// GTK's own command-line options (--display, --class, --gtk-module, --g-fatal-warnings and more),
// read before the application's: GTK takes them out of the arguments and keeps them for the
// shell's toolkit start, which then parses nothing again. No display is opened here.
#pragma once

#include "result.h"

namespace sai::gtk {

// Removes GTK's options from argc/argv; a malformed one (a missing value) is an error.
Status take_toolkit_options(int& argc, char**& argv);

}  // namespace sai::gtk
