// One NUT server, read-only: requests go out one at a time over a single connection, each with
// its own time limit. A broken connection fails what was waiting and is made again on the next
// request, after a delay that doubles with each failure in a row, so a dead server is not
// hammered and its trouble never reaches the other servers.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "nut_protocol.h"
#include "nut_transport.h"

namespace sai::nut {

struct ClientOptions {
  std::chrono::milliseconds request_timeout{5000};
  std::chrono::milliseconds first_backoff{1000};
  std::chrono::milliseconds max_backoff{60000};
};

using Outcome = std::variant<Reply, Failure>;

class Client {
 public:
  using Done = std::function<void(Outcome)>;

  Client(Transport& transport, std::string host, std::uint16_t port, ClientOptions options = {});
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // `done` is called exactly once, later, unless the client is destroyed first.
  void send(Request request, Done done);
  const std::string& host() const { return host_; }
  std::uint16_t port() const { return port_; }
  // The delay before the next connection attempt; zero while things go well.
  std::chrono::milliseconds backoff() const { return backoff_; }

 private:
  struct Pending {
    Request request;
    Done done;
  };

  void pump();
  void connect();
  void on_opened(std::unique_ptr<Connection> connection, const std::string& error);
  void on_bytes(std::string_view bytes);
  void on_closed();
  void start_head();
  void finish_head(Outcome outcome);
  // By value: the failure often lives in the reader that this resets.
  void fail_connection(Failure failure);
  void fail_all(const Failure& failure);
  void grow_backoff();
  void on_timeout();
  void arm_timer();
  void disarm_timer();

  Transport& transport_;
  std::string host_;
  std::uint16_t port_;
  ClientOptions options_;
  std::deque<Pending> queue_;
  std::unique_ptr<Connection> connection_;
  bool connecting_ = false;
  bool waiting_backoff_ = false;
  std::uint64_t attempt_ = 0;
  std::optional<ReplyReader> reader_;  // the head request's reply, once sent
  LineSplitter splitter_;
  std::optional<Transport::TimerId> timer_;
  std::optional<Transport::TimerId> backoff_timer_;
  std::chrono::milliseconds backoff_{0};
  // Cleared on destruction: a connection attempt that finishes later must not touch us.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sai::nut
