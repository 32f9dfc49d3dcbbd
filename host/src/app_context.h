// Everything the shell is started with, built once before the event loop and read-only after.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "asset_store.h"
#include "config.h"
#include "permissions.h"
#include "result.h"
#include "window_icon.h"

namespace sai {

struct AppContext {
  const AppConfig* config;
  AssetStore assets;
  PermissionList permissions;
  // The page API object first, then the plug-ins' scripts, then the script that freezes the object.
  std::vector<std::string_view> page_scripts;
  std::string_view bridge_relay;
  WindowIcon icon;
};

struct ContextParts {
  const AppConfig* config;
  std::span<const AssetEntry> assets;
  std::span<const WindowPermissions> permissions;
  std::vector<std::string_view> plugin_scripts;
  WindowIcon icon;
};

// Checks that the parts fit together: the document of every window is in the asset table, every
// window has a permission grant, the icon is 32 x 32 RGBA.
Result<AppContext> build_context(const ContextParts& parts);

}  // namespace sai
