/*
 * Opens URIs, files and folders through GIO's default handler. Paths are first turned into file
 * URIs and then take the URI's route. Showing items in the file manager is a FileManager1
 * ShowItems call over the session bus, made in two asynchronous steps. A heap record carries the
 * URI list and the status sink from one step to the next. Each callback takes ownership of the
 * record, so it is freed at whichever step the call ends.
 */
#include "gio_opener.h"

#include <gio/gio.h>

#include <memory>
#include <string>
#include <vector>

#include "gobject_ptr.h"
#include "shell/gtk/startup_env.h"

namespace sai::gtk {
namespace {

// The started program gets this process's environment without the switches the shell set for
// itself at start-up.
Status launch_default(const char* uri) {
  GObjectPtr<GAppLaunchContext> launch(g_app_launch_context_new());
  // The names are unset only in the launch context, so this process keeps its own environment.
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
  // GLib returns null for a path it cannot express as a file URI, such as a relative one.
  GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, &raw));
  GErrorPtr error(raw);
  if (!uri) return Error{"\"" + path + "\" is not a usable path: " + (error ? error->message : "")};
  return launch_default(uri.get());
}

}  // namespace

Status GioOpener::open_uri(const std::string& uri) { return launch_default(uri.c_str()); }

Status GioOpener::open_folder(const std::string& path) { return launch_file(path); }

Status GioOpener::open_path(const std::string& path) { return launch_file(path); }

namespace {

// One ShowItems call on its way: the URIs to show and where the outcome goes.
struct ShowItemsCall {
  GVariantPtr uris;
  SystemOpener::StatusSink done;
};

void on_show_items_answered(GObject* bus, GAsyncResult* result, gpointer data) noexcept {
  // Taking the record back frees it after done runs, on the failure path and on the success path
  // alike.
  const std::unique_ptr<ShowItemsCall> call(static_cast<ShowItemsCall*>(data));
  GError* raw = nullptr;
  const GVariantPtr reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &raw));
  const GErrorPtr error(raw);
  if (!reply)
    return call->done(Error{std::string("the file manager did not show the items: ") +
                            (error ? error->message : "unknown error")});
  call->done(ok_status());
}

void on_session_bus(GObject*, GAsyncResult* result, gpointer data) noexcept {
  std::unique_ptr<ShowItemsCall> call(static_cast<ShowItemsCall*>(data));
  GError* raw = nullptr;
  const GObjectPtr<GDBusConnection> bus(g_bus_get_finish(result, &raw));
  const GErrorPtr error(raw);
  if (!bus)
    return call->done(Error{std::string("no session bus: ") + (error ? error->message : "")});
  // The D-Bus default timeout leaves a file manager that is slow to start the time to answer,
  // so a late answer does not also open the folder.
  GVariant* arguments = g_variant_new("(@ass)", call->uris.get(), "");
  // Passing -1 asks for the default timeout; on_show_items_answered reclaims the released record.
  g_dbus_connection_call(bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                         "org.freedesktop.FileManager1", "ShowItems", arguments, nullptr,
                         G_DBUS_CALL_FLAGS_NONE, -1, nullptr, on_show_items_answered,
                         call.release());
}

}  // namespace

void GioOpener::show_in_file_manager(std::vector<std::string> paths, StatusSink done) {
  GVariantBuilder uris;
  g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
  for (const auto& path : paths) {
    GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
    if (!uri) {
      // A single unusable path fails the whole call at once, before the bus is reached; clearing
      // frees the URIs already added.
      g_variant_builder_clear(&uris);
      return done(Error{"\"" + path + "\" is not a usable path"});
    }
    g_variant_builder_add(&uris, "s", uri.get());
  }
  auto call = std::make_unique<ShowItemsCall>(ShowItemsCall{
      GVariantPtr(g_variant_ref_sink(g_variant_builder_end(&uris))), std::move(done)});
  g_bus_get(G_BUS_TYPE_SESSION, nullptr, on_session_bus, call.release());
}

}  // namespace sai::gtk
