// The bridge's "nut" plug-in: the page adds and removes NUT servers, chooses the language of
// the words, picks the model of a unit its server does not name recognisably, and collects the
// monitor's events with a waiting call ("events" answers as soon as there is something to say), so
// the host needs no channel of its own into the page. Waiting events are merged per server and
// unit, so a page that reads slowly costs bounded memory.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "application.h"
#include "nut_monitor.h"
#include "nut_transport.h"
#include "unit_choices.h"

namespace sai::nut {

class NutPlugin : public Plugin {
 public:
  static constexpr std::size_t kMaxServers = 64;

  // With no transport, the plug-in talks to real servers over GIO on the main loop. With a
  // choices file, the models picked for units and the language are read from it and kept in it.
  explicit NutPlugin(std::unique_ptr<Transport> transport = nullptr, Monitor::Clock clock = nullptr,
                     std::optional<std::filesystem::path> choices_file = std::nullopt);
  ~NutPlugin() override;

  std::string_view name() const override { return "nut"; }
  bool call(std::string_view operation, const nlohmann::json& args, const CallContext& context,
            ReplySink& done) override;

 private:
  sai::Reply add_server(const nlohmann::json& args);
  sai::Reply remove_server(const nlohmann::json& args);
  sai::Reply set_language(const nlohmann::json& args);
  sai::Reply set_model(const nlohmann::json& args);
  bool keep_choices();  // whether the choices will outlive this run
  void events(ReplySink done);
  void queue(const nlohmann::json& event);

  std::unique_ptr<Transport> transport_;
  std::unique_ptr<Monitor> monitor_;
  std::optional<std::filesystem::path> choices_file_;
  UnitChoices choices_;
  std::map<std::string, std::pair<std::string, std::uint16_t>> servers_;
  std::vector<nlohmann::json> waiting_events_;
  std::map<std::string, std::size_t> event_slots_;  // merge key -> index in waiting_events_
  std::optional<ReplySink> reader_;
  bool started_ = false;
};

}  // namespace sai::nut
