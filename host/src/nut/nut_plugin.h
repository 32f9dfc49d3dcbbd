// The bridge's "nut" plug-in: the page adds and removes NUT servers, chooses the language of
// the words, and collects the monitor's events with a waiting call ("events" answers as soon as
// there is something to say), so the host needs no channel of its own into the page. Waiting
// events are merged per server and unit, so a page that reads slowly costs bounded memory.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "application.h"
#include "nut_monitor.h"
#include "nut_transport.h"

namespace sai::nut {

class NutPlugin : public Plugin {
 public:
  static constexpr std::size_t kMaxServers = 64;

  // With no transport, the plug-in talks to real servers over GIO on the main loop.
  explicit NutPlugin(std::unique_ptr<Transport> transport = nullptr,
                     Monitor::Clock clock = nullptr);
  ~NutPlugin() override;

  std::string_view name() const override { return "nut"; }
  bool call(std::string_view operation, const nlohmann::json& args, const CallContext& context,
            ReplySink& done) override;

 private:
  sai::Reply add_server(const nlohmann::json& args);
  sai::Reply remove_server(const nlohmann::json& args);
  sai::Reply set_language(const nlohmann::json& args);
  void events(ReplySink done);
  void queue(const nlohmann::json& event);

  std::unique_ptr<Transport> transport_;
  std::unique_ptr<Monitor> monitor_;
  std::map<std::string, std::pair<std::string, std::uint16_t>> servers_;
  std::vector<nlohmann::json> waiting_events_;
  std::map<std::string, std::size_t> event_slots_;  // merge key -> index in waiting_events_
  std::optional<ReplySink> reader_;
  bool started_ = false;
};

}  // namespace sai::nut
