/*
 * Builds the application's context for the desktop shell from the config, the embedded assets, the
 * permissions, the plugin page scripts and the default window icon.
 */
#include "app.h"
#include "asset_table.h"

namespace sai {

Result<AppContext> generated_context(const Application& app) {
  return build_context({
      .config = &app_config(),
      .assets = embedded_asset_table(),
      .permissions = resolved_permissions(),
      .plugin_scripts = app.plugin_page_scripts(),
      .icon = default_window_icon(),
  });
}

}  // namespace sai
