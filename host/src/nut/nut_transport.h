// What the NUT client needs from the system: a byte connection to host:port and timers. The GIO
// implementation runs on the main loop; the tests drive a fake one by hand, with no sockets and
// no waiting.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace sai::nut {

class Connection {
 public:
  // Bytes as they arrive; then one call of on_closed when the peer or the network ends it.
  struct Events {
    std::function<void(std::string_view)> on_bytes;
    std::function<void()> on_closed;
  };
  // Destroying a connection closes it; no event arrives after that.
  virtual ~Connection() = default;
  virtual void write(std::string bytes) = 0;
};

class Transport {
 public:
  using TimerId = std::uint64_t;
  // A connection, or null and the reason it could not be made.
  using Opened = std::function<void(std::unique_ptr<Connection>, std::string error)>;

  virtual ~Transport() = default;
  // `done` is called later, never from inside open().
  virtual void open(const std::string& host, std::uint16_t port, Connection::Events events,
                    Opened done) = 0;
  virtual TimerId start_timer(std::chrono::milliseconds delay, std::function<void()> fire) = 0;
  virtual void cancel_timer(TimerId id) = 0;
};

}  // namespace sai::nut
