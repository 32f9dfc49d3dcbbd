// The application configuration, fixed at build time; nothing is read at run time.
#pragma once

#include <span>
#include <string_view>

namespace sai {

struct WindowConfig {
  std::string_view label;
  std::string_view document;  // resolved against the private origin
  std::string_view title;     // fixed: the document's own title is not copied into it
  int width;                  // inner size in logical pixels
  int height;
  bool centered;
  bool resizable;
  bool maximized;
  bool fullscreen;
  bool decorations;
  bool always_on_top;
  bool zoom_hotkeys;
  bool page_scripts;
};

struct AppConfig {
  std::string_view product_name;
  std::string_view version;
  std::string_view identifier;  // names the per-user profile folder of the web view
  std::string_view package_name;
  std::span<const WindowConfig> windows;
  bool global_page_api;
  bool opener_link_click_script;
  // The private origin is "<scheme>://localhost": a custom scheme of the web view, private to
  // the application, whose host part only has to be the same everywhere.
  std::string_view origin_scheme;
  // Hand the decompressed index.html to the web view with the origin's URL as its base (about
  // half the start-up time) instead of letting the web view request it from the scheme handler.
  bool preload_document;
};

const AppConfig& app_config();

// "app://localhost", from the configuration's scheme.
std::string_view private_origin();

}  // namespace sai

namespace sai {

// True for a URL of the private origin's documents ("app://localhost/...").
bool in_private_origin(std::string_view url);

}  // namespace sai
