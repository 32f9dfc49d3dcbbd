#include "config.h"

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
    .private_browsing = false,
}};

constexpr AppConfig kConfig = {
    .product_name = "sai-velquor-orvane",
    .version = SAI_VERSION,
    .identifier = "com.orvane.saivelquor",
    .package_name = "sai-tools-orvane",
    .windows = kWindows,
    .content_security_policy = std::nullopt,
    .global_page_api = true,
    .opener_link_click_script = true,
    .origin_scheme = "app",
    .origin_host = "localhost",
    .preload_document = true,
};

}  // namespace

const AppConfig& app_config() { return kConfig; }

std::string_view private_origin() { return "app://localhost"; }

}  // namespace sai

namespace sai {

bool in_private_origin(std::string_view url) {
  const std::string_view origin = private_origin();
  return url.substr(0, origin.size()) == origin &&
         (url.size() == origin.size() || url[origin.size()] == '/');
}

}  // namespace sai
