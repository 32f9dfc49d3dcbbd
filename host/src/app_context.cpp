/*
 * Checks the compiled-in parts against the configuration and assembles the read-only context,
 * stopping at the first mismatch with an error that names the window or the icon.
 */
#include "app_context.h"

#include <algorithm>
#include <string>

#include "page_scripts.h"

namespace sai {

Result<AppContext> build_context(const ContextParts& parts) {
  const AssetStore assets(parts.assets);
  for (const auto& window : parts.config->windows) {
    // Window documents are relative while asset keys carry a leading slash, so "index.html" is
    // looked up as "/index.html".
    const std::string key = "/" + std::string(window.document);
    if (!assets.find(key))
      return Error{"window \"" + std::string(window.label) + "\" shows " + key +
                   ", which the asset table does not hold"};
    if (std::none_of(parts.permissions.begin(), parts.permissions.end(),
                     [&](const WindowPermissions& p) { return p.window == window.label; }))
      return Error{"window \"" + std::string(window.label) + "\" has no permission grant"};
  }
  // 32 x 32 pixels at 4 bytes each means exactly 4096 bytes of RGBA.
  if (parts.icon.width != 32 || parts.icon.height != 32 ||
      parts.icon.rgba.size() != static_cast<std::size_t>(32 * 32 * 4))
    return Error{"the default window icon is not 32 x 32 RGBA"};

  std::vector<std::string_view> scripts;
  // With the page API off no scripts are injected, plug-in scripts included; otherwise the seal
  // script goes last, after the plug-ins' scripts.
  if (parts.config->global_page_api) {
    scripts.push_back(page_api_script());
    scripts.insert(scripts.end(), parts.plugin_scripts.begin(), parts.plugin_scripts.end());
    scripts.push_back(page_api_seal_script());
  }
  return AppContext{
      .config = parts.config,
      .assets = assets,
      .permissions = PermissionList(parts.permissions),
      .page_scripts = std::move(scripts),
      .bridge_relay = bridge_relay_script(),
      .icon = parts.icon,
  };
}

}  // namespace sai
