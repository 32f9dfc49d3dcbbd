#include "shell/gtk/toolkit_options.h"

#include <gtk/gtk.h>

#include <string>

#include "config.h"
#include "shell/gtk/startup_env.h"

namespace sai::gtk {

Status take_toolkit_options(int& argc, char**& argv) {
  // GDK reads its environment switches while it parses its options, and takes the window class
  // from the program name at that moment: both must be in place first, so that the class does
  // not depend on the name the executable was started under.
  apply_startup_environment();
  g_set_prgname(std::string(app_config().package_name).c_str());

  GOptionContext* context = g_option_context_new(nullptr);
  g_option_context_set_ignore_unknown_options(context, TRUE);
  g_option_context_set_help_enabled(context, FALSE);
  g_option_context_set_main_group(context, gtk_get_option_group(FALSE));
  GError* error = nullptr;
  const bool parsed = g_option_context_parse(context, &argc, &argv, &error);
  g_option_context_free(context);
  if (parsed) return ok_status();
  Error failure{error->message};
  g_error_free(error);
  return failure;
}

}  // namespace sai::gtk
