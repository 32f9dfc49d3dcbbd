/*
 * Holds the build-time configuration as constants, with a single window labelled "main", and
 * derives the private origin from the configured scheme.
 */
#include "config.h"

#include <string>

namespace sai {
namespace {

constexpr WindowConfig kWindows[] = {{
    .label = "main",
    .document = "index.html",
    .title = "sai-velquor-orvane",
    .width = 800,
    .height = 600,
    .centered = false,
    .resizable = true,
    .maximized = false,
    .fullscreen = false,
    .decorations = true,
    .always_on_top = false,
    .zoom_hotkeys = false,
    .page_scripts = true,
}};

constexpr AppConfig kConfig = {
    .product_name = "sai-velquor-orvane",
    .version = SAI_VERSION,
    .identifier = "com.orvane.saivelquor",
    .package_name = "sai-tools-orvane",
    .windows = kWindows,
    .global_page_api = true,
    .opener_link_click_script = true,
    .origin_scheme = "app",
    .preload_document = true,
};

}  // namespace

const AppConfig& app_config() { return kConfig; }

std::string_view private_origin() {
  // Built on the first call; the static keeps the string alive, so the returned view stays valid.
  static const std::string origin = std::string(kConfig.origin_scheme) + "://localhost";
  return origin;
}

}  // namespace sai

namespace sai {

bool in_private_origin(std::string_view url) {
  const std::string_view origin = private_origin();
  return url.substr(0, origin.size()) == origin &&
         (url.size() == origin.size() || url[origin.size()] == '/');
}

}  // namespace sai
