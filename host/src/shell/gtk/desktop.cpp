/*
 * Hands the core's run routine a GTK shell, a GIO opener and the thread runner, then prints the
 * outcome's message and returns its exit status.
 */
#include "shell/gtk/desktop.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "shell/gtk/gio_opener.h"

namespace sai::gtk {

int run_desktop(ContextFactory make_context, GtkShellHooks hooks) {
  GtkShell shell(std::move(hooks));
  const ExitOutcome outcome = run({
      .shell = shell,
      .opener = std::make_shared<GioOpener>(),
      .threads = run_on_thread,
      .make_context = std::move(make_context),
  });
  if (!outcome.message.empty()) std::fprintf(stderr, "%s\n", outcome.message.c_str());
  return outcome.status;
}

}  // namespace sai::gtk
