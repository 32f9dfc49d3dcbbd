// A signal handler tied to the state it points to: the handler is disconnected when the
// connection goes, and the instance is kept alive until then, so that no signal emitted during
// the teardown of a window (or after the shell's run) reaches state that is gone. The state
// holds its connections as its last members.
#pragma once

#include <glib-object.h>

#include "shell/gtk/gobject_ptr.h"

namespace sai::gtk {

class SignalConnection {
 public:
  SignalConnection(gpointer instance, const char* signal, GCallback handler, gpointer data);
  SignalConnection(SignalConnection&& other) noexcept = default;
  SignalConnection& operator=(SignalConnection&& other) noexcept;
  SignalConnection(const SignalConnection&) = delete;
  SignalConnection& operator=(const SignalConnection&) = delete;
  ~SignalConnection();

 private:
  void disconnect() noexcept;

  GObjectPtr<GObject> instance_;
  gulong id_ = 0;
};

}  // namespace sai::gtk
