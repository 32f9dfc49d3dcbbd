#include "shell/gtk/toolkit_options.h"

#include <gtk/gtk.h>

#include <string>

#include "config.h"
#include "glib_ptr.h"
#include "shell/gtk/startup_env.h"

namespace sai::gtk {

Status take_toolkit_options(int& argc, char**& argv) {
  // GDK reads its environment switches while it parses its options, and takes the window class
  // from the program name at that moment: both must be in place first, so that the class does
  // not depend on the name the executable was started under.
  apply_startup_environment();
  g_set_prgname(std::string(app_config().package_name).c_str());

  const GOptionContextPtr context(g_option_context_new(nullptr));
  g_option_context_set_ignore_unknown_options(context.get(), TRUE);
  g_option_context_set_help_enabled(context.get(), FALSE);
  g_option_context_set_main_group(context.get(), gtk_get_option_group(FALSE));
  GError* raw = nullptr;
  const bool parsed = g_option_context_parse(context.get(), &argc, &argv, &raw);
  const GErrorPtr error(raw);
  if (parsed) return ok_status();
  return Error{error ? error->message : "the toolkit options cannot be read"};
}

}  // namespace sai::gtk
