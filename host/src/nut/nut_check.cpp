/*
 * Runs the monitoring check. It parses the arguments into a CheckRequest and asks a NUT server,
 * through a Client on a GioTransport, for one unit's variables, or for the unit list and then each
 * listed unit's variables. Each answer is diagnosed against the embedded catalogue and becomes one
 * text line or one JSON object. CheckRun drives a private GMainLoop until every outstanding
 * request has answered, and keeps results in the order the units were asked. The overall exit
 * status is the worst unit status under the monitoring ranking, or UNKNOWN when there are no
 * results.
 */
#include "nut_check.h"

#include <glib.h>

#include <array>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "cli.h"
#include "config.h"
#include "gio_transport.h"
#include "nut_client.h"
#include "profile.h"
#include "unit_matcher.h"

namespace sai::nut {
namespace {

using Json = nlohmann::ordered_json;

// Indexed by the kCheck* values, 0 to 3.
constexpr std::array<std::string_view, 4> kStatusWords = {"OK", "WARNING", "CRITICAL", "UNKNOWN"};

// Monitoring systems rank a critical unit above a warning one, and both above an unknown one.
int rank(int status) {
  // The rank of each status value: OK 0, UNKNOWN 1, WARNING 2, CRITICAL 3.
  constexpr std::array<int, 4> kRank = {0, 2, 3, 1};
  return kRank[static_cast<std::size_t>(status)];
}

// Ties keep a. For example, worse(kCheckWarning, kCheckUnknown) is kCheckWarning, and
// worse(kCheckOk, kCheckUnknown) is kCheckUnknown.
int worse(int a, int b) { return rank(a) >= rank(b) ? a : b; }

// kCritical and kGrave both give CRITICAL, kWarn gives WARNING, and every other severity gives OK.
int status_of(Severity severity) {
  switch (severity) {
    case Severity::kCritical:
    case Severity::kGrave:
      return kCheckCritical;
    case Severity::kWarn:
      return kCheckWarning;
    default:
      return kCheckOk;
  }
}

// Capping the text at five digits keeps the accumulated value far from overflow. Leading zeros
// pass, so "03493" is 3493, while "0", "65536" and "99999" are refused.
Result<std::uint16_t> parse_port(std::string_view text) {
  unsigned long port = 0;
  if (text.empty() || text.size() > 5) return Error{"bad port '" + std::string(text) + "'"};
  for (const char c : text) {
    if (c < '0' || c > '9') return Error{"bad port '" + std::string(text) + "'"};
    port = port * 10 + static_cast<unsigned long>(c - '0');
  }
  if (port == 0 || port > 65535) return Error{"bad port '" + std::string(text) + "'"};
  return static_cast<std::uint16_t>(port);
}

// One unit's outcome, kept in both output forms so that either can be printed. The status starts
// as UNKNOWN.
struct UnitResult {
  std::string unit;
  int status = kCheckUnknown;
  std::string line;
  Json json;
};

class Formatter {
 public:
  Formatter(const CheckRequest& request, const Catalogue& catalogue)
      : request_(request), catalogue_(catalogue) {}

  std::string text(const std::string& key) const { return catalogue_.text(key, request_.lang); }
  std::string server() const { return server_key(request_.host, request_.port); }

  // A unit with no usable answer. The line names unit@server, or only the server when the unit is
  // empty, as when the unit list itself failed.
  UnitResult failed(const std::string& unit, const std::string& reason) const {
    UnitResult r{unit, kCheckUnknown, {}, {}};
    r.line = "UNKNOWN " + (unit.empty() ? server() : unit + "@" + server()) + " - " + reason;
    r.json = {{"unit", unit}, {"server", server()}, {"status", kCheckUnknown}, {"reason", reason}};
    return r;
  }

  // Passes diagnose the model the window remembered for this server and unit. With no model in the
  // diagnosis, the unit is reported UNKNOWN with its reported model and flags.
  UnitResult diagnosed(const std::string& unit, const Variables& vars) const {
    const UnitDiagnosis d =
        diagnose(catalogue_, vars, request_.lang, request_.remembered.model_for(server(), unit));
    if (!d.model)
      return failed(unit,
                    text("nut.model_unknown") + ": \"" + d.reported_model + "\"; " + flags_part(d));
    // OK ranks lowest, so worse with OK leaves status_of's result as it is; a kWarn worst gives
    // WARNING.
    UnitResult r{unit, worse(status_of(d.worst), kCheckOk), {}, {}};
    // The word comes from the status value, followed by unit@server, the model, the flags in words
    // and the matched rows.
    r.line = std::string(kStatusWords[static_cast<std::size_t>(r.status)]) + " " + unit + "@" +
             server() + " - " + text("nut.model") + " " + *d.model + "; " + flags_part(d) + "; " +
             text("nut.diagnoses") + ": " + rows_part(d);
    r.json = to_json(unit, d, r.status);
    return r;
  }

 private:
  // Comma-separated items, or the given none text when the list is empty.
  static std::string joined(const std::vector<std::string>& items, const std::string& none) {
    if (items.empty()) return none;
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ", ") + item;
    return out;
  }

  std::string flags_part(const UnitDiagnosis& d) const {
    return text("nut.status") + ": " + joined(d.flag_words, text("nut.none"));
  }

  std::string severity_word(Severity s) const {
    return text("sev.label." + std::string(criticidad_text(s)));
  }

  // Matched rows come first, each with its severity word and reason, followed by the texts that
  // were not diagnosed.
  std::string rows_part(const UnitDiagnosis& d) const {
    std::vector<std::string> items;
    for (const auto& row : d.rows)
      items.push_back(row.title + " [" + severity_word(row.severity) + "] (" + row.because + ")");
    for (const auto& u : d.unmatched) items.push_back(u);
    return joined(items, text("nut.none"));
  }

  Json to_json(const std::string& unit, const UnitDiagnosis& d, int status) const {
    return {{"unit", unit},
            {"server", server()},
            {"status", status},
            {"model", *d.model},
            {"reported_model", d.reported_model},
            {"flags", d.flags},
            {"flag_words", d.flag_words},
            {"alarm", d.alarm},
            {"diagnoses", rows_json(d)},
            {"not_diagnosed", d.unmatched}};
  }

  const CheckRequest& request_;
  const Catalogue& catalogue_;
};

// The server's UNKNOWN-UPS error gets a plain sentence; every other failure is worded by describe.
std::string failure_reason(const Failure& failure) {
  if (failure.kind == ErrorKind::kServer && failure.detail == "UNKNOWN-UPS")
    return "unit unknown to the server";
  return describe(failure);
}

// A name that appears twice keeps its last value.
Variables variables_of(const Reply& reply) {
  Variables vars;
  for (const auto& [name, value] : reply.entries) vars[name] = value;
  return vars;
}

// One run of the check on the thread's main context: the requests queue on one client, each
// answer becomes a unit's result, and the loop ends when the last one is in.
class CheckRun {
 public:
  // Members are built in declaration order. transport_ comes before client_, so the Client is
  // given a transport that already exists.
  explicit CheckRun(const CheckRequest& request)
      : request_(request),
        formatter_(request, Catalogue::embedded()),
        client_(transport_, request.host, request.port),
        loop_(g_main_loop_new(nullptr, FALSE), g_main_loop_unref) {}

  std::vector<UnitResult> run() {
    if (request_.all)
      client_.send(Request{Request::Kind::kListUps, {}, {}}, [this](Outcome o) { on_units(o); });
    else
      ask(request_.unit);
    // With --check-all the loop runs even though nothing is counted yet, because the list answers
    // later. on_units then either quits or queues the per-unit requests.
    if (waiting_ > 0 || request_.all) g_main_loop_run(loop_.get());
    return std::move(results_);
  }

 private:
  void ask(const std::string& unit) {
    ++waiting_;
    // Each unit reserves a slot in asking order, so answers arriving in any order still print in
    // that order.
    const std::size_t slot = results_.size();
    results_.push_back({});
    client_.send(Request{Request::Kind::kListVar, unit, {}}, [this, unit, slot](Outcome o) {
      if (const auto* failure = std::get_if<Failure>(&o))
        results_[slot] = formatter_.failed(unit, failure_reason(*failure));
      else
        results_[slot] = formatter_.diagnosed(unit, variables_of(std::get<Reply>(o)));
      // The last outstanding answer ends the loop.
      if (--waiting_ == 0) g_main_loop_quit(loop_.get());
    });
  }

  void on_units(const Outcome& outcome) {
    if (const auto* failure = std::get_if<Failure>(&outcome)) {
      // A failed list, or an empty one, yields a single server-level UNKNOWN result and stops the
      // loop at once.
      results_.push_back(formatter_.failed({}, failure_reason(*failure)));
    } else if (std::get<Reply>(outcome).entries.empty()) {
      results_.push_back(formatter_.failed({}, "the server reports no units"));
    } else {
      // Returns without quitting, since the per-unit answers end the loop when the last one
      // arrives.
      for (const auto& [unit, description] : std::get<Reply>(outcome).entries) ask(unit);
      return;
    }
    g_main_loop_quit(loop_.get());
  }

  const CheckRequest& request_;
  Formatter formatter_;
  GioTransport transport_;
  Client client_;
  std::unique_ptr<GMainLoop, decltype(&g_main_loop_unref)> loop_;
  std::vector<UnitResult> results_;
  std::size_t waiting_ = 0;
};

}  // namespace

bool wants_check(std::span<const std::string_view> args) {
  for (const std::string_view arg : args) {
    // Nothing after -- is taken as a check request.
    if (arg == "--") return false;
    // rfind at position 0 is a prefix test, so --check=ups@host and --check-all=host match too.
    if (arg == "--check" || arg == "--check-all" || arg.rfind("--check=", 0) == 0 ||
        arg.rfind("--check-all=", 0) == 0)
      return true;
  }
  return false;
}

Result<std::pair<std::string, std::uint16_t>> parse_server(std::string_view text) {
  std::string_view host = text, port;
  // Bracketed form: "[::1]:3494" gives host ::1 and port 3494, and "[::1]" keeps the default port.
  // Anything other than a colon after the bracket is an error.
  if (!text.empty() && text.front() == '[') {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return Error{"bad server '" + std::string(text) + "'"};
    host = text.substr(1, close - 1);
    const std::string_view rest = text.substr(close + 1);
    if (!rest.empty() && rest.front() != ':')
      return Error{"bad server '" + std::string(text) + "'"};
    if (!rest.empty()) port = rest.substr(1);
    if (!rest.empty() && port.empty()) return Error{"bad port ''"};
  } else if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
    // Two colons without brackets look like a bare IPv6 address, whose port could not be told
    // apart from the address.
    if (text.find(':', colon + 1) != std::string_view::npos)
      return Error{"an IPv6 address goes in brackets: '[" + std::string(text) + "]'"};
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (port.empty()) return Error{"bad port ''"};
  }
  // Catches "", ":3493" and "[]".
  if (host.empty()) return Error{"no host in '" + std::string(text) + "'"};
  // A host name or an address, nothing else: the text goes into messages and the page.
  for (const char c : host) {
    // The colon and the percent sign let bracketed IPv6 addresses, with a zone suffix, through.
    const bool name_char = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_' || c == ':' ||
                           c == '%';
    if (!name_char) return Error{"bad host '" + std::string(host) + "'"};
  }
  // With no port given, the server is reached on kDefaultPort, 3493.
  std::uint16_t number = kDefaultPort;
  if (!port.empty()) {
    const auto parsed = parse_port(port);
    if (!parsed) return parsed.error();
    number = parsed.value();
  }
  return std::pair<std::string, std::uint16_t>{std::string(host), number};
}

namespace {

// "--name VALUE" or "--name=VALUE": the value, and how many arguments it used.
std::optional<std::string_view> option_value(std::span<const std::string_view> args, std::size_t& i,
                                             std::string_view name) {
  const std::string_view arg = args[i];
  // In the separate form, i moves to the value so the caller's loop skips it. A trailing --check
  // gives an empty value, which set_target then refuses.
  if (arg == name) {
    if (i + 1 >= args.size()) return std::string_view();
    return args[++i];
  }
  // The = must follow the name directly, so "--check-all=x" is never read as --check with a value.
  if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=')
    return arg.substr(name.size() + 1);
  return std::nullopt;
}

Status set_target(CheckRequest& request, bool all, std::string_view value, bool& seen) {
  // seen is shared by --check and --check-all, so any second target is an error.
  if (seen) return Error{"give one --check or --check-all"};
  seen = true;
  request.all = all;
  std::string_view server = value;
  if (!all) {
    // Splits at the first @. "ups@host:3493" gives unit ups and server host:3493; an empty unit is
    // refused.
    const std::size_t at = value.find('@');
    if (at == std::string_view::npos || at == 0)
      return Error{"--check needs UNIT@HOST[:PORT], not '" + std::string(value) + "'"};
    request.unit = std::string(value.substr(0, at));
    server = value.substr(at + 1);
  }
  const auto parsed = parse_server(server);
  if (!parsed) return parsed.error();
  request.host = parsed.value().first;
  request.port = parsed.value().second;
  return ok_status();
}

}  // namespace

Result<CheckRequest> parse_check_arguments(std::span<const std::string_view> args) {
  CheckRequest request;
  bool target = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--json") {
      request.json = true;
    } else if (const auto v = option_value(args, i, "--check-all")) {
      if (const Status s = set_target(request, true, *v, target); !s) return s.error();
    } else if (const auto v = option_value(args, i, "--check")) {
      if (const Status s = set_target(request, false, *v, target); !s) return s.error();
    } else if (const auto v = option_value(args, i, "--lang")) {
      // Only es, en and pt are accepted. Without --lang, lang stays empty for run_check to fill.
      if (*v != "es" && *v != "en" && *v != "pt")
        return Error{"--lang takes es, en or pt, not '" + std::string(*v) + "'"};
      request.lang = std::string(*v);
    } else {
      return Error{"unexpected argument '" + std::string(args[i]) + "' with --check"};
    }
  }
  // Options such as --json on their own do not make a check.
  if (!target) return Error{"give --check UNIT@HOST[:PORT] or --check-all HOST[:PORT]"};
  return request;
}

int run_check(CheckRequest request, std::string& out) {
  // Language precedence: --lang, then the language the window last chose, then es.
  if (request.lang.empty())
    request.lang = request.remembered.lang.empty() ? "es" : request.remembered.lang;
  const std::vector<UnitResult> results = CheckRun(request).run();
  // No results at all counts as UNKNOWN. Otherwise the worst unit decides; for example, an OK unit
  // and a WARNING unit give 1.
  int status = results.empty() ? kCheckUnknown : kCheckOk;
  for (const auto& r : results) status = worse(status, r.status);
  if (request.json) {
    Json units = Json::array();
    for (const auto& r : results) units.push_back(r.json);
    // JSON output is one object holding the overall status and the units' objects, indented by two
    // spaces.
    out = Json{{"status", status}, {"units", units}}.dump(2) + "\n";
  } else {
    for (const auto& r : results) out += r.line + "\n";
  }
  // The returned status becomes the process exit status in check_main.
  return status;
}

int check_main(std::span<const std::string_view> args) {
  // --help or -h anywhere wins over every other option and exits with 0.
  for (const std::string_view arg : args)
    if (arg == "--help" || arg == "-h") {
      std::fputs(usage_text().c_str(), stdout);
      return kCheckOk;
    }
  const auto request = parse_check_arguments(args);
  if (!request) {
    // A monitoring system reads any status but 0-2 as "could not check".
    std::fprintf(stdout, "UNKNOWN - %s\n", usage_line(request.error().message).c_str());
    return kCheckUnknown;
  }
  CheckRequest check = request.value();
  // The window's remembered choices are read from the profile before the run. They supply the
  // default language and the models picked per unit.
  check.remembered = load_choices(choices_file(profile_dir(app_config().identifier)));
  std::string out;
  const int status = run_check(std::move(check), out);
  std::fputs(out.c_str(), stdout);
  return status;
}

}  // namespace sai::nut
