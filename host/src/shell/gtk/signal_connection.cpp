/*
 * Takes a reference on the instance and connects the handler, keeping its id. disconnect runs from
 * both the destructor and move assignment; it drops the handler if it is still connected and
 * releases the reference. A moved-from connection holds id zero, so it disconnects nothing.
 */
#include "shell/gtk/signal_connection.h"

#include <utility>

namespace sai::gtk {

SignalConnection::SignalConnection(gpointer instance, const char* signal, GCallback handler,
                                   gpointer data)
    : instance_(G_OBJECT(g_object_ref(instance))),
      id_(g_signal_connect(instance, signal, handler, data)) {}

SignalConnection& SignalConnection::operator=(SignalConnection&& other) noexcept {
  if (this != &other) {
    disconnect();
    instance_ = std::move(other.instance_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

SignalConnection::~SignalConnection() { disconnect(); }

void SignalConnection::disconnect() noexcept {
  if (instance_ && id_ != 0 && g_signal_handler_is_connected(instance_.get(), id_))
    g_signal_handler_disconnect(instance_.get(), id_);
  id_ = 0;
  instance_.reset();
}

}  // namespace sai::gtk
