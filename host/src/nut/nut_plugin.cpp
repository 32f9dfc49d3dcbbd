/*
 * Serves the "nut" plug-in's operations over a Monitor it owns, along with the transport the
 * monitor polls through. call dispatches by operation name. The server, language and model
 * operations answer at once, while "events" waits. queue stores each monitor event, merges it with
 * a waiting one for the same type, server and unit, and hands the batch to a parked reader as soon
 * as there is one. The language and the chosen models are loaded from the choices file at
 * construction and saved back to it when changed.
 */
#include "nut_plugin.h"

#include <chrono>

#include "gio_transport.h"
#include "nut_check.h"

namespace sai::nut {
namespace {

using Json = nlohmann::json;

std::int64_t now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Events of one type for the same server and unit share a slot. A server event carries no unit, so
// each server keeps only its latest one. A unit's reading and its stale event both have type
// nut.unit, so they replace each other.
std::string merge_key(const Json& event) {
  return event.value("type", "") + "\n" + event.value("server", "") + "\n" +
         event.value("unit", "");
}

Result<std::string> string_arg(const Json& args, const char* name) {
  // A non-object, a missing key and a non-string value all give the same error.
  if (!args.is_object() || !args.contains(name) || !args[name].is_string())
    return Error{std::string("missing string argument \"") + name + "\""};
  return args[name].get<std::string>();
}

}  // namespace

NutPlugin::NutPlugin(std::unique_ptr<Transport> transport, Monitor::Clock clock,
                     std::optional<std::filesystem::path> choices_file)
    : transport_(transport ? std::move(transport) : std::make_unique<GioTransport>()),
      choices_file_(std::move(choices_file)) {
  // Built only after transport_ is set, because the monitor holds a reference to it. Its events go
  // straight into queue.
  monitor_ = std::make_unique<Monitor>(
      *transport_, Catalogue::embedded(), [this](const Json& event) { queue(event); },
      clock ? std::move(clock) : Monitor::Clock(now_ms));
  // The stored language is applied before the models, and an empty one leaves the monitor's
  // default in place.
  if (choices_file_) choices_ = load_choices(*choices_file_);
  if (!choices_.lang.empty()) monitor_->set_language(choices_.lang);
  for (const auto& [key, ref] : choices_.models) monitor_->choose_model(key, ref);
}

NutPlugin::~NutPlugin() {
  // The monitor goes first so that no event reaches queue during teardown. A parked events call is
  // then answered with an empty batch.
  monitor_.reset();
  if (reader_) (*reader_)(Json::array());
}

bool NutPlugin::call(std::string_view operation, const Json& args, const CallContext&,
                     ReplySink& done) {
  if (operation == "add_server") {
    done(add_server(args));
  } else if (operation == "remove_server") {
    done(remove_server(args));
  } else if (operation == "set_language") {
    done(set_language(args));
  } else if (operation == "set_model") {
    done(set_model(args));
  } else if (operation == "events") {
    events(std::move(done));
  } else {
    // False tells the caller the operation is not this plug-in's, and done is left uncalled.
    return false;
  }
  return true;
}

sai::Reply NutPlugin::add_server(const Json& args) {
  const auto address = string_arg(args, "address");
  if (!address) return address.error();
  const auto server = parse_server(address.value());
  if (!server) return server.error();
  const auto& [host, port] = server.value();
  const std::string key = server_key(host, port);
  // The limit counts distinct servers. Re-adding a listed one passes even at 64, and the monitor
  // ignores the duplicate.
  if (!servers_.count(key) && servers_.size() >= kMaxServers)
    return Error{"at most " + std::to_string(kMaxServers) + " servers"};
  servers_[key] = server.value();
  monitor_->add_server(host, port);
  // Rounds start with the first server added, and started_ is never cleared afterwards.
  if (!started_) {
    started_ = true;
    monitor_->start();
  }
  return Json{{"server", key}};
}

sai::Reply NutPlugin::remove_server(const Json& args) {
  const auto key = string_arg(args, "server");
  if (!key) return key.error();
  const auto it = servers_.find(key.value());
  // The key is the "server" value that add_server returned, and an unknown key is not an error.
  if (it == servers_.end()) return Json{{"removed", false}};
  monitor_->remove_server(it->second.first, it->second.second);
  servers_.erase(it);
  return Json{{"removed", true}};
}

sai::Reply NutPlugin::set_language(const Json& args) {
  const auto lang = string_arg(args, "lang");
  if (!lang) return lang.error();
  if (lang.value() != "es" && lang.value() != "en" && lang.value() != "pt")
    return Error{"language must be es, en or pt"};
  monitor_->set_language(lang.value());
  // The file is written only when the language actually changes, and whether the write succeeded
  // is not reported here.
  if (choices_.lang != lang.value()) {
    choices_.lang = lang.value();
    keep_choices();
  }
  return Json{{"lang", lang.value()}};
}

// {server, unit, model}: the model the user picked for the unit, or null to let recognition
// decide again. Only a model of the catalogue is taken.
sai::Reply NutPlugin::set_model(const Json& args) {
  const auto server = string_arg(args, "server");
  if (!server) return server.error();
  const auto unit = string_arg(args, "unit");
  if (!unit) return unit.error();
  // A '/' in the unit is refused because the choice is keyed as "server/unit". The server need not
  // be one added in this run.
  if (server.value().empty() || unit.value().empty() || unit.value().find('/') != std::string::npos)
    return Error{"a unit is named by its server and its name"};
  // An absent model is an error, unlike an explicit null, which clears the choice.
  if (!args.contains("model")) return Error{"missing argument \"model\""};
  std::optional<std::string> model;
  if (args["model"].is_string()) {
    model = args["model"].get<std::string>();
    if (!Catalogue::embedded().family_of(*model)) return Error{"unknown model \"" + *model + "\""};
  } else if (!args["model"].is_null()) {
    return Error{"the model is a reference or null"};
  }
  const std::string key = unit_key(server.value(), unit.value());
  // The limit only blocks adding a new unit, so replacing or clearing a choice always passes.
  if (model && !choices_.models.count(key) && choices_.models.size() >= UnitChoices::kMaxModels)
    return Error{"too many units with a chosen model"};
  if (model)
    choices_.models[key] = *model;
  else
    choices_.models.erase(key);
  monitor_->choose_model(key, model);
  return Json{{"model", model ? Json(*model) : Json(nullptr)}, {"kept", keep_choices()}};
}

// The choice holds for this run either way; the answer says whether it will outlive it.
bool NutPlugin::keep_choices() { return choices_file_ && save_choices(*choices_file_, choices_); }

void NutPlugin::events(ReplySink done) {
  // One reader at a time: an older waiting call is answered empty, so it cannot hang forever.
  if (reader_) (*std::exchange(reader_, std::nullopt))(Json::array());
  if (waiting_events_.empty()) {
    reader_ = std::move(done);
    return;
  }
  // The whole batch goes out, and the slot map is cleared with it because its indexes point into
  // the emptied vector.
  Json batch = std::move(waiting_events_);
  waiting_events_.clear();
  event_slots_.clear();
  done(std::move(batch));
}

void NutPlugin::queue(const Json& event) {
  const std::string key = merge_key(event);
  // A merged event takes the older one's place, so the batch keeps the order in which each key
  // first appeared.
  if (const auto it = event_slots_.find(key); it != event_slots_.end()) {
    waiting_events_[it->second] = event;
  } else {
    event_slots_[key] = waiting_events_.size();
    waiting_events_.push_back(event);
  }
  if (reader_) {
    // The reader is taken out first, because events would otherwise answer it empty as an older
    // reader.
    ReplySink reader = std::move(*reader_);
    reader_.reset();
    events(std::move(reader));
  }
}

}  // namespace sai::nut
