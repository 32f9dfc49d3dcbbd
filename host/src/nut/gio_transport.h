// The NUT client's connections and timers on GIO and the thread-default main context: connecting,
// reading and writing are all asynchronous, so a slow or silent server never blocks the loop.
#pragma once

#include "nut_transport.h"

namespace sai::nut {

class GioTransport : public Transport {
 public:
  explicit GioTransport(std::chrono::milliseconds connect_timeout = std::chrono::seconds(5))
      : connect_timeout_(connect_timeout) {}
  ~GioTransport() override;

  void open(const std::string& host, std::uint16_t port, Connection::Events events,
            Opened done) override;
  TimerId start_timer(std::chrono::milliseconds delay, std::function<void()> fire) override;
  void cancel_timer(TimerId id) override;

 private:
  std::chrono::milliseconds connect_timeout_;
};

}  // namespace sai::nut
