// A NUT transport driven by the test: it records what the client connects to and writes, and
// lets the test deliver bytes, close the connection, finish a connection attempt and fire timers,
// all without sockets and without waiting.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "nut_transport.h"

namespace sai::test_support {

class FakeNutTransport : public nut::Transport {
 public:
  struct Link {
    nut::Connection::Events events;
    std::string written;
    bool open = true;
  };

  class FakeConnection : public nut::Connection {
   public:
    explicit FakeConnection(std::shared_ptr<Link> link) : link_(std::move(link)) {}
    ~FakeConnection() override { link_->open = false; }
    void write(std::string bytes) override { link_->written += bytes; }

   private:
    std::shared_ptr<Link> link_;
  };

  void open(const std::string& host, std::uint16_t port, nut::Connection::Events events,
            Opened done) override {
    const std::string key = host + ":" + std::to_string(port);
    opens.push_back(key);
    pending_[key] = Pending{std::move(events), std::move(done)};
    last_key_ = key;
  }

  // Finishes a waiting connection attempt (the latest one, or the one to `key`), with a
  // connection or with `error`.
  void accept(const std::string& key = {}) {
    Pending p = take(key);
    link = std::make_shared<Link>();
    link->events = std::move(p.events);
    links[key.empty() ? last_key_ : key] = link;
    p.done(std::make_unique<FakeConnection>(link), {});
  }
  void refuse(const std::string& error, const std::string& key = {}) {
    Pending p = take(key);
    p.done(nullptr, error);
  }
  bool attempt_waiting(const std::string& key = {}) const {
    return pending_.count(key.empty() ? last_key_ : key) > 0;
  }

  void deliver(std::string_view bytes) { link->events.on_bytes(bytes); }
  void hang_up() {
    link->open = false;
    link->events.on_closed();
  }

  TimerId start_timer(std::chrono::milliseconds delay, std::function<void()> fire) override {
    timers_[++next_id_] = Timer{delay, std::move(fire)};
    return next_id_;
  }
  void cancel_timer(TimerId id) override { timers_.erase(id); }

  // Fires the oldest running timer; returns its delay (zero when none ran).
  std::chrono::milliseconds fire_next_timer() {
    if (timers_.empty()) return std::chrono::milliseconds{0};
    auto node = timers_.extract(timers_.begin());
    node.mapped().fire();
    return node.mapped().delay;
  }
  std::size_t running_timers() const { return timers_.size(); }

  std::vector<std::string> opens;
  std::shared_ptr<Link> link;  // the latest connection
  std::map<std::string, std::shared_ptr<Link>> links;

 private:
  struct Timer {
    std::chrono::milliseconds delay;
    std::function<void()> fire;
  };
  struct Pending {
    nut::Connection::Events events;
    Opened done;
  };
  Pending take(const std::string& key) {
    auto node = pending_.extract(key.empty() ? last_key_ : key);
    return std::move(node.mapped());
  }
  std::map<std::string, Pending> pending_;
  std::string last_key_;
  std::map<TimerId, Timer> timers_;
  TimerId next_id_ = 0;
};

}  // namespace sai::test_support
