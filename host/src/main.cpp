// sai-tools-orvane: opens the main window and shows the embedded diagnostic page.
#include <cstdio>
#include <memory>

#include "app.h"
#include "shell/gtk/gio_opener.h"
#include "shell/gtk/gtk_shell.h"

int main() {
  sai::gtk::GtkShell shell;
  const sai::ExitOutcome outcome = sai::run({
      .shell = shell,
      .opener = std::make_shared<sai::gtk::GioOpener>(),
      .threads = sai::run_on_thread,
      .make_context = sai::generated_context,
  });
  if (!outcome.message.empty()) std::fprintf(stderr, "%s\n", outcome.message.c_str());
  return outcome.status;
}
