#pragma once
// The desktop entry point shared by the executable and the engine harness: the run routine with
// the GTK shell and the GIO opener.
#include <functional>

#include "app.h"
#include "shell/gtk/gtk_shell.h"

namespace sai::gtk {

using ContextFactory = std::function<Result<AppContext>(const Application&)>;

// Runs the application to its end, prints the outcome's message (if any) on standard error and
// returns the process exit status.
int run_desktop(ContextFactory make_context, GtkShellHooks hooks = {});

}  // namespace sai::gtk
