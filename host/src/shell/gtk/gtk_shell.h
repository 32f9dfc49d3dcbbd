// The shell on GTK 3 + WebKitGTK: one window per configured window, each with a web view on the
// private origin, the page API scripts, the bridge and the event loop.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>

#include "app.h"

namespace sai::gtk {

// Observation points for test harnesses built from this shell; the application sets none.
struct GtkShellHooks {
  std::function<void(GtkWindow*, WebKitWebView*)> on_load_finished;
  // The bar that offers to wait for or reload a page that does not answer has just been shown.
  std::function<void(GtkWindow*, GtkInfoBar*)> on_hang_offered;
};

class GtkShell : public Shell {
 public:
  explicit GtkShell(GtkShellHooks hooks = {}) : hooks_(std::move(hooks)) {}
  std::optional<ShellFailure> run(const Application& app, const AppContext& context) override;

 private:
  GtkShellHooks hooks_;
};

}  // namespace sai::gtk
