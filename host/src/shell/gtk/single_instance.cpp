/*
 * claim registers a GApplication under the id. If registration fails or this is the primary
 * instance, it returns an instance. If this is a remote instance, it activates the primary,
 * flushes the bus so the request leaves, and returns nothing. on_activated connects the activate
 * signal to the given callback.
 */
#include "shell/gtk/single_instance.h"

#include <memory>
#include <utility>

#include "log.h"

namespace sai::gtk {

SingleInstance::SingleInstance(GObjectPtr<GApplication> application)
    : application_(std::move(application)) {}

std::optional<SingleInstance> SingleInstance::claim(const std::string& id) {
  GObjectPtr<GApplication> application(g_application_new(id.c_str(), G_APPLICATION_DEFAULT_FLAGS));
  GError* raw = nullptr;
  const bool registered = g_application_register(application.get(), nullptr, &raw);
  const GErrorPtr error(raw);
  // A failed registration still yields an instance, so this launch runs alone.
  if (!registered) {
    log(LogLevel::kWarning, std::string("running without the single-instance check: ") +
                                (error ? error->message : "the id cannot be registered"));
    return SingleInstance(std::move(application));
  }
  if (!g_application_get_is_remote(application.get()))
    return SingleInstance(std::move(application));
  g_application_activate(application.get());
  // The request to the first instance is sent asynchronously: it must leave before this
  // process ends.
  if (GDBusConnection* bus = g_application_get_dbus_connection(application.get()))
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
  log(LogLevel::kInfo, "already running: the first window was asked to come forward");
  return std::nullopt;
}

void SingleInstance::on_activated(std::function<void()> show) {
  // The old connection is cut before show_ is replaced, so it never calls a freed callback.
  activate_.reset();
  // The callback lives on the heap, so the pointer passed as signal data stays valid when this
  // object is moved.
  show_ = std::make_unique<std::function<void()>>(std::move(show));
  activate_.emplace(application_.get(), "activate", G_CALLBACK(on_activate), show_.get());
}

void SingleInstance::on_activate(GApplication*, gpointer data) noexcept {
  (*static_cast<std::function<void()>*>(data))();
}

}  // namespace sai::gtk
