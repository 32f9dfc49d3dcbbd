// One running instance per user, the desktop's way: the application's id is claimed on the
// session bus (GApplication uniqueness). A second launch asks the first to bring its windows
// forward and ends, so two windows never write the same profile. Without a session bus every
// launch runs on its own, as GApplication does.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <optional>
#include <string>

#include "shell/gtk/gobject_ptr.h"
#include "shell/gtk/signal_connection.h"

namespace sai::gtk {

class SingleInstance {
 public:
  // Nothing when another process holds `id`: it has been asked to show itself.
  static std::optional<SingleInstance> claim(const std::string& id);

  // Called in this process each time another launch asks for the windows.
  void on_activated(std::function<void()> show);

 private:
  explicit SingleInstance(GObjectPtr<GApplication> application);
  static void on_activate(GApplication*, gpointer data) noexcept;

  GObjectPtr<GApplication> application_;
  std::unique_ptr<std::function<void()>> show_;
  std::optional<SignalConnection> activate_;  // last: goes before what it calls
};

}  // namespace sai::gtk
