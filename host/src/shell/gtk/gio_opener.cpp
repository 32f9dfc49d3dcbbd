#include "gio_opener.h"

#include <gio/gio.h>

#include "gobject_ptr.h"
#include "shell/gtk/startup_env.h"

namespace sai::gtk {
namespace {

// The started program gets this process's environment without the switches the shell set for
// itself at start-up.
Status launch_default(const char* uri) {
  GObjectPtr<GAppLaunchContext> launch(g_app_launch_context_new());
  for (const char* name : startup_environment_set_here())
    g_app_launch_context_unsetenv(launch.get(), name);
  GError* raw = nullptr;
  if (g_app_info_launch_default_for_uri(uri, launch.get(), &raw)) return ok_status();
  GErrorPtr error(raw);
  return Error{std::string("cannot open \"") + uri +
               "\": " + (error ? error->message : "unknown error")};
}

Status launch_file(const std::string& path) {
  GError* raw = nullptr;
  GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, &raw));
  GErrorPtr error(raw);
  if (!uri) return Error{"\"" + path + "\" is not a usable path: " + (error ? error->message : "")};
  return launch_default(uri.get());
}

}  // namespace

Status GioOpener::open_uri(const std::string& uri) { return launch_default(uri.c_str()); }

Status GioOpener::open_folder(const std::string& path) { return launch_file(path); }

Status GioOpener::open_path(const std::string& path) { return launch_file(path); }

Status GioOpener::show_in_file_manager(std::span<const std::string> paths) {
  GError* raw = nullptr;
  GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
  if (!bus) {
    GErrorPtr error(raw);
    return Error{std::string("no session bus: ") + (error ? error->message : "")};
  }
  GVariantBuilder uris;
  g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
  for (const auto& path : paths) {
    GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
    if (!uri) {
      g_variant_builder_clear(&uris);
      return Error{"\"" + path + "\" is not a usable path"};
    }
    g_variant_builder_add(&uris, "s", uri.get());
  }
  GVariant* reply = g_dbus_connection_call_sync(
      bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
      "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(ass)", &uris, ""), nullptr,
      G_DBUS_CALL_FLAGS_NONE, 3000, nullptr, &raw);
  if (!reply) {
    GErrorPtr error(raw);
    return Error{std::string("the file manager did not answer: ") + (error ? error->message : "")};
  }
  g_variant_unref(reply);
  return ok_status();
}

}  // namespace sai::gtk
