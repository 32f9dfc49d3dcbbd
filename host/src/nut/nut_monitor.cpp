/*
 * Polls every added server in rounds and turns the answers into JSON events for the sink. Each
 * round asks each server's Client for its unit list. on_units keeps the state of units still
 * listed and sends one variable listing per unit. on_variables trims each answer to the kept
 * variables and passes it to report. in_flight counts a round's unanswered requests, so poll can
 * tell when a server has not finished the previous round, and missed turns repeated misses into a
 * single stale event.
 */
#include "nut_monitor.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "unit_choices.h"

namespace sai::nut {
namespace {

using Json = nlohmann::json;

// What a technician reads on a unit's card, besides the flags and the alarm.
constexpr std::array<std::string_view, 14> kShownVariables = {
    "ups.mfr",         "device.mfr",         "ups.serial",      "device.serial",
    "input.voltage",   "input.frequency",    "output.voltage",  "output.frequency",
    "ups.load",        "battery.charge",     "battery.runtime", "battery.voltage",
    "ups.temperature", "ambient.temperature"};

// A linear search over the 14 names, run once for each variable of each reading.
bool shown(const std::string& name) {
  return std::find(kShownVariables.begin(), kShownVariables.end(), name) != kShownVariables.end();
}

}  // namespace

Monitor::Monitor(Transport& transport, const Catalogue& catalogue, Sink sink, Clock clock,
                 std::chrono::milliseconds interval)
    : transport_(transport),
      catalogue_(catalogue),
      sink_(std::move(sink)),
      clock_(std::move(clock)),
      interval_(interval) {}

Monitor::~Monitor() {
  if (timer_) transport_.cancel_timer(*timer_);
}

void Monitor::add_server(const std::string& host, std::uint16_t port) {
  const std::string key = server_key(host, port);
  // A server already watched is left alone, keeping its client and its unit states.
  if (servers_.count(key)) return;
  Server& server = servers_[key];
  server.key = key;
  server.client = std::make_unique<Client>(transport_, host, port);
  // Once rounds are running, a new server is polled now instead of waiting for the next round.
  if (timer_) poll(server);
}

void Monitor::remove_server(const std::string& host, std::uint16_t port) {
  // Erasing destroys the server's client, whose pending callbacks are then never called. Replies
  // also find their server by key, so anything for a removed server is dropped.
  servers_.erase(server_key(host, port));
}

void Monitor::choose_model(const std::string& key, const std::optional<std::string>& model) {
  if (model)
    chosen_models_[key] = *model;
  else
    chosen_models_.erase(key);
}

void Monitor::start() {
  // Cancelling a running timer keeps a second start from leaving two chains of rounds.
  if (timer_) transport_.cancel_timer(*timer_);
  round();
}

void Monitor::round() {
  for (auto& [key, server] : servers_) poll(server);
  // The next round is timed from when this one's requests are sent, not from their replies. timer_
  // is cleared in the callback so the destructor never cancels a timer that has fired.
  timer_ = transport_.start_timer(interval_, [this] {
    timer_.reset();
    round();
  });
}

void Monitor::poll(Server& server) {
  if (server.in_flight > 0) {
    // The last round has not finished: a slow server costs its units a poll, not a pile-up.
    for (auto& [unit, state] : server.units) missed(server, unit);
    return;
  }
  // One request is counted for the unit list, and on_units adds one per unit.
  server.in_flight = 1;
  server.client->send(Request{Request::Kind::kListUps, {}, {}},
                      [this, key = server.key](Outcome o) { on_units(key, o); });
}

Monitor::Server* Monitor::find(const std::string& key) {
  const auto it = servers_.find(key);
  return it == servers_.end() ? nullptr : &it->second;
}

void Monitor::on_units(const std::string& key, const Outcome& outcome) {
  Server* server = find(key);
  if (!server) return;
  if (const auto* failure = std::get_if<Failure>(&outcome)) {
    answered(*server);
    sink_({{"type", "nut.server"},
           {"server", key},
           {"ok", false},
           {"message", describe(*failure)},
           {"reason", reason_word(failure->kind)},
           {"detail", failure->detail}});
    // A failed unit list counts as a miss for every unit known from earlier rounds.
    for (auto& [unit, state] : server->units) missed(*server, unit);
    return;
  }
  // The unit map is rebuilt from the list. A unit still listed keeps its misses, stale flag and
  // last reading, a unit no longer listed is dropped, and a new one starts empty.
  Json units = Json::array();
  std::map<std::string, UnitState> kept;
  for (const auto& [name, description] : std::get<Reply>(outcome).entries) {
    units.push_back({{"name", name}, {"description", description}});
    UnitState state = server->units.count(name) ? server->units[name] : UnitState{};
    state.description = description;
    kept[name] = state;
  }
  server->units = std::move(kept);
  sink_({{"type", "nut.server"}, {"server", key}, {"ok", true}, {"units", units}});
  // The units are added before the list's own reply is taken off, so in_flight never reaches zero
  // mid-round. With 3 units it goes 1, 4, 3, then down to 0 as each variable list answers.
  server->in_flight += server->units.size();
  answered(*server);
  for (const auto& [name, state] : server->units)
    server->client->send(Request{Request::Kind::kListVar, name, {}},
                         [this, key, unit = name](Outcome o) { on_variables(key, unit, o); });
}

void Monitor::on_variables(const std::string& key, const std::string& unit,
                           const Outcome& outcome) {
  Server* server = find(key);
  if (!server) return;
  // Counted as answered before any early return, so a reply for a unit dropped meanwhile still
  // closes its share of the round.
  answered(*server);
  if (!server->units.count(unit)) return;
  if (std::holds_alternative<Failure>(outcome)) {
    missed(*server, unit);
    return;
  }
  UnitState& state = server->units[unit];
  // A good reading undoes any staleness, and report then sends stale: false.
  state.misses = 0;
  state.stale = false;
  // The reading's time is taken from the clock when the answer arrives, not when it was asked for.
  Reading reading{{}, clock_()};
  for (const auto& [name, value] : std::get<Reply>(outcome).entries)
    if (shown(name) || catalogue_.read_by_diagnosis(name)) reading.kept[name] = value;
  state.last = std::move(reading);
  report(key, unit, state);
}

void Monitor::set_language(const std::string& lang) {
  if (lang == lang_) return;
  lang_ = lang;
  for (const auto& [key, server] : servers_)
    for (const auto& [unit, state] : server.units) {
      // Units never read have nothing to report again, and their read_at stays that of the old
      // reading.
      if (!state.last) continue;
      report(key, unit, state);
      // report always sends stale: false, so a stale unit's stale event follows it to keep the
      // page showing it as stale.
      if (state.stale)
        sink_({{"type", "nut.unit"}, {"server", key}, {"unit", unit}, {"stale", true}});
    }
}

void Monitor::report(const std::string& key, const std::string& unit, const UnitState& state) {
  const Variables& vars = state.last->kept;
  // Choices are keyed by unit_key of server and unit, the same key choose_model receives.
  const auto chosen = chosen_models_.find(unit_key(key, unit));
  const std::optional<std::string> chosen_model =
      chosen == chosen_models_.end() ? std::nullopt : std::optional(chosen->second);
  const UnitDiagnosis d = diagnose(catalogue_, vars, lang_, chosen_model);
  Json readings = Json::object();
  // Only the card's variables go into readings, in the fixed list's order. The other kept
  // variables serve only the diagnosis.
  for (const std::string_view name : kShownVariables)
    if (const auto it = vars.find(std::string(name)); it != vars.end())
      readings[it->first] = it->second;
  // model_chosen is true only when a model was picked and the diagnosis ended up using that model.
  sink_({{"type", "nut.unit"},
         {"server", key},
         {"unit", unit},
         {"description", state.description},
         {"stale", false},
         {"read_at", state.last->at},
         {"reported_model", d.reported_model},
         {"model", d.model ? Json(*d.model) : Json(nullptr)},
         {"model_chosen", chosen_model.has_value() && d.model == chosen_model},
         {"flags", d.flags},
         {"flag_words", d.flag_words},
         {"alarm", d.alarm},
         {"readings", readings},
         {"diagnoses", rows_json(d)},
         {"not_diagnosed", d.unmatched},
         {"worst", criticidad_text(d.worst)}});
}

void Monitor::answered(Server& server) {
  // Guarded so that an extra answer cannot wrap the unsigned count.
  if (server.in_flight > 0) --server.in_flight;
}

void Monitor::missed(Server& server, const std::string& unit) {
  UnitState& state = server.units[unit];
  // The third miss in a row sends one stale event, and later misses send none until a good reading
  // clears the flag and the count.
  if (++state.misses < kMissesBeforeStale || state.stale) return;
  state.stale = true;
  sink_({{"type", "nut.unit"}, {"server", server.key}, {"unit", unit}, {"stale", true}});
}

}  // namespace sai::nut
