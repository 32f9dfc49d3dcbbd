// Watches the NUT servers the user added: every interval it lists each server's units and reads
// their variables, and reports to a sink as events for the page (a server's units or its
// trouble, a unit's reading and diagnosis, a unit gone stale after three missed polls). Every
// address, name and value travels as JSON data, never as markup. One server's trouble never
// delays another's: each has its own client.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "nut_client.h"
#include "unit_matcher.h"

namespace sai::nut {

class Monitor {
 public:
  using Sink = std::function<void(const nlohmann::json& event)>;
  // Milliseconds since the epoch, for "last read"; a function so tests choose the time.
  using Clock = std::function<std::int64_t()>;

  Monitor(Transport& transport, const Catalogue& catalogue, Sink sink, Clock clock,
          std::chrono::milliseconds interval = std::chrono::seconds(5));
  ~Monitor();

  void add_server(const std::string& host, std::uint16_t port);
  void remove_server(const std::string& host, std::uint16_t port);
  // Every unit read so far is reported again in the new language, with the time of its reading:
  // the flags' words and the reasons are the host's, and the page shows them at once.
  void set_language(const std::string& lang);
  // The model the user picked for a unit ("server/unit" as unit_key makes it); it wins over
  // recognition from the next reading on. Without a model, recognition decides again.
  void choose_model(const std::string& key, const std::optional<std::string>& model);
  // Starts a round now and one every interval after it.
  void start();

  static constexpr int kMissesBeforeStale = 3;

 private:
  // A unit's last reading, kept to report it again: only the variables its card shows and its
  // diagnosis reads, so that a unit with thousands of variables keeps a few.
  struct Reading {
    Variables kept;
    std::int64_t at = 0;
  };
  struct UnitState {
    std::string description;
    int misses = 0;
    bool stale = false;
    std::optional<Reading> last;
  };
  struct Server {
    std::string key;  // "host:port"
    std::unique_ptr<Client> client;
    std::map<std::string, UnitState> units;
    std::size_t in_flight = 0;  // requests of the current round still unanswered
  };

  void round();
  void poll(Server& server);
  void on_units(const std::string& key, const Outcome& outcome);
  void on_variables(const std::string& key, const std::string& unit, const Outcome& outcome);
  void report(const std::string& key, const std::string& unit, const UnitState& state);
  void missed(Server& server, const std::string& unit);
  void answered(Server& server);
  Server* find(const std::string& key);

  Transport& transport_;
  const Catalogue& catalogue_;
  Sink sink_;
  Clock clock_;
  std::chrono::milliseconds interval_;
  std::string lang_ = "es";
  std::map<std::string, Server> servers_;
  std::map<std::string, std::string> chosen_models_;
  std::optional<Transport::TimerId> timer_;
};

}  // namespace sai::nut
