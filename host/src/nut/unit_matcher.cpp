/*
 * Matches a unit's NUT variables against the catalogue. Catalogue wraps the parsed JSON (models,
 * families, texts) and records which variables diagnosis reads. diagnose picks the model: the
 * user's choice if its family exists, else recognition. It then splits ups.status into flags with
 * their words and, once a family is known, runs Matching's four passes over flags, alarm, battery
 * test and readings. Each pass appends rows without duplicates or adds an unmatched line. The
 * worst row severity, raised to at least WARN when anything is unmatched, becomes the diagnosis's
 * level.
 */
#include "unit_matcher.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <sstream>

#include "nut_catalogue_blob.h"

namespace sai::nut {
namespace {

using Json = nlohmann::json;

// The variables diagnose() reads besides the readings the families compare with a limit; the
// catalogue names them all to whoever keeps a reading to diagnose it again.
constexpr char kModel[] = "ups.model";
constexpr char kDeviceModel[] = "device.model";
constexpr char kStatus[] = "ups.status";
constexpr char kAlarm[] = "ups.alarm";
constexpr char kTestResult[] = "ups.test.result";

// Both severity_of and criticidad_text scan this table, so they translate each way for the five
// listed words.
constexpr std::array<std::pair<std::string_view, Severity>, 5> kLevels = {{
    {"OK", Severity::kOk},
    {"INFO", Severity::kInfo},
    {"WARN", Severity::kWarn},
    {"GRAVE", Severity::kGrave},
    {"CRITICO", Severity::kCritical},
}};

// Flags that mean nothing is wrong, or that only say how a normal state is reached: without a
// row they need no mention beyond their words.
constexpr std::array<std::string_view, 8> kQuietFlags = {"OL",   "CHRG",  "DISCHRG", "CAL",
                                                         "TRIM", "BOOST", "TEST",    "ALARM"};

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Example: "OV-1000 X.y" lowers to "ov-1000 x.y", loses blanks and dots to "ov-1000xy", then loses
// the leading "ov-" to "1000xy". The prefix is tested after blanks are stripped, so " OV-1000"
// loses it too.
std::string normalised(std::string_view ref) {
  std::string out;
  for (const char c : lower(ref))
    if (c != ' ' && c != '.' && c != '\t') out += c;
  if (out.rfind("ov-", 0) == 0) out.erase(0, 3);
  return out;
}

// The whole text must be a number: "230.5V", " 230" or an empty text give nullopt, and the
// readings pass then skips that variable.
std::optional<double> number(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Uses the stream's default format, six significant digits: 230.5 shows as "230.5" and 1234567 as
// "1.23457e+06".
std::string shown(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// A missing variable reads as empty text, which every caller handles like an absent report.
std::string variable(const Variables& vars, std::string_view name) {
  const auto it = vars.find(std::string(name));
  return it == vars.end() ? std::string() : it->second;
}

// Holds references to the catalogue, the family's JSON, the language and the diagnosis being
// built, so it is only valid inside diagnose. Each pass writes straight into out_.
class Matching {
 public:
  Matching(const Catalogue& catalogue, const Json& family, const std::string& lang,
           UnitDiagnosis& out)
      : catalogue_(catalogue), family_(family), lang_(lang), out_(out) {}

  // Rows keep the order of first mention. A ref already present keeps its first because text, and
  // a ref missing from the family's filas is skipped silently. The title comes from titulo for es,
  // else titulo_<lang>, falling back to titulo, then to the ref itself.
  void add_rows(const Json& refs, const std::string& because) {
    for (const auto& ref : refs) {
      const std::string id = ref.get<std::string>();
      const bool known = std::any_of(out_.rows.begin(), out_.rows.end(),
                                     [&](const MatchedRow& r) { return r.ref == id; });
      if (known || !family_["filas"].contains(id)) continue;
      const Json& row = family_["filas"][id];
      const std::string title_key = lang_ == "es" ? "titulo" : "titulo_" + lang_;
      out_.rows.push_back(MatchedRow{id, row.value(title_key, row.value("titulo", id)),
                                     severity_of(row.value("criticidad", "INFO")),
                                     row.value("servicio", false), because});
    }
  }

  void unmatched(const std::string& what) {
    out_.unmatched.push_back(what + ": " + catalogue_.text("nut.no_diagnosis", lang_));
  }

  // flags and flag_words share indices. A mapped flag adds its rows. An unmapped ALARM is reported
  // only when ups.alarm is empty, because alarm() reports the text otherwise. Any other unmapped
  // flag outside kQuietFlags becomes an unmatched line.
  void flags() {
    const Json& mapped = family_["nut"]["estados"];
    for (std::size_t i = 0; i < out_.flags.size(); ++i) {
      const std::string& flag = out_.flags[i];
      if (mapped.contains(flag)) {
        add_rows(mapped[flag], out_.flag_words[i]);
      } else if (flag == "ALARM") {
        if (out_.alarm.empty()) unmatched(out_.flag_words[i]);
      } else if (std::find(kQuietFlags.begin(), kQuietFlags.end(), flag) == kQuietFlags.end()) {
        unmatched(out_.flag_words[i]);
      }
    }
  }

  void alarm() {
    if (out_.alarm.empty()) return;
    const std::string text = lower(out_.alarm);
    bool matched = false;
    // Each contiene text is searched for, as written, in the lowered alarm text. Every entry that
    // matches adds its rows; only when none matches is the alarm reported unmatched.
    for (const auto& entry : family_["nut"]["alarmas"]) {
      if (text.find(entry["contiene"].get<std::string>()) == std::string::npos) continue;
      matched = true;
      add_rows(entry["filas"], std::string(kAlarm) + " \"" + out_.alarm + "\"");
    }
    if (!matched) unmatched(std::string(kAlarm) + " \"" + out_.alarm + "\"");
  }

  // A battery test the unit reports as failed: drivers word it "Failed", "Done and error", ...
  void battery_test(const Variables& vars) {
    const std::string result = variable(vars, kTestResult);
    const std::string text = lower(result);
    // Any result containing "fail" or "error", in any case, counts as a failed test; an absent
    // variable is empty and returns here.
    if (text.find("fail") == std::string::npos && text.find("error") == std::string::npos) return;
    const std::string because = std::string(kTestResult) + " \"" + result + "\"";
    const Json& map = family_["nut"];
    // A family without a non-empty prueba_bateria list reports the failed test as unmatched rather
    // than dropping it.
    if (map.contains("prueba_bateria") && !map["prueba_bateria"].empty())
      add_rows(map["prueba_bateria"], because);
    else
      unmatched(because);
  }

  void readings(const Variables& vars) {
    for (const auto& entry : family_["nut"]["lecturas"]) {
      const std::string name = entry["variable"];
      const auto value = number(variable(vars, name));
      if (!value) continue;
      // max is tested before min, so an entry with both limits adds at most one set of rows, and a
      // value equal to a limit is in range. Example: max 240 and a reading of "251" gives the
      // because text "<variable> 251 > 240".
      if (entry.contains("max") && *value > entry["max"].get<double>())
        add_rows(entry["filas"], name + " " + shown(*value) + " > " + shown(entry["max"]));
      else if (entry.contains("min") && *value < entry["min"].get<double>())
        add_rows(entry["filas"], name + " " + shown(*value) + " < " + shown(entry["min"]));
    }
  }

 private:
  const Catalogue& catalogue_;
  const Json& family_;
  const std::string& lang_;
  UnitDiagnosis& out_;
};

}  // namespace

Severity severity_of(std::string_view criticidad) {
  for (const auto& [text, level] : kLevels)
    if (text == criticidad) return level;
  return Severity::kInfo;
}

std::string_view criticidad_text(Severity severity) {
  for (const auto& [text, level] : kLevels)
    if (level == severity) return text;
  return "INFO";
}

std::optional<Catalogue> Catalogue::parse(std::string_view json) {
  Catalogue catalogue;
  // The non-throwing parse marks bad JSON as discarded, which is checked first.
  catalogue.doc_ = Json::parse(json, nullptr, false);
  const Json& d = catalogue.doc_;
  if (d.is_discarded() || !d.is_object() || !d.contains("modelos") || !d["modelos"].is_array() ||
      !d.contains("familias") || !d["familias"].is_object() || !d.contains("textos"))
    return std::nullopt;
  // Starts with the five fixed variables, then adds every string variable named in any family's
  // lecturas. Malformed families or entries are skipped rather than refusing the catalogue.
  catalogue.diagnosis_reads_ = {kModel, kDeviceModel, kStatus, kAlarm, kTestResult};
  for (const auto& [name, family] : d["familias"].items()) {
    const Json readings = family.is_object() && family.contains("nut") && family["nut"].is_object()
                              ? family["nut"].value("lecturas", Json::array())
                              : Json::array();
    for (const auto& entry : readings)
      if (entry.is_object() && entry.contains("variable") && entry["variable"].is_string())
        catalogue.diagnosis_reads_.insert(entry["variable"].get<std::string>());
  }
  return catalogue;
}

const Catalogue& Catalogue::embedded() {
  // Parsed once, on first use; the dereference requires the compiled-in text to parse as a
  // catalogue.
  static const Catalogue catalogue = *parse(sai::nut_catalogue_json());
  return catalogue;
}

// The exact match comes first, so a reference that normalises like another still resolves when it
// is reported exactly. Otherwise a second normalised candidate returns nullopt. For example,
// "1000" against refs "OV-1000" and "1000." gives no answer, since both normalise to "1000".
std::optional<std::string> Catalogue::recognise(std::string_view reported) const {
  if (reported.empty()) return std::nullopt;
  for (const auto& m : doc_["modelos"])
    if (m["ref"] == reported) return m["ref"].get<std::string>();
  const std::string wanted = normalised(reported);
  std::optional<std::string> found;
  for (const auto& m : doc_["modelos"]) {
    if (normalised(m["ref"].get<std::string>()) != wanted) continue;
    if (found) return std::nullopt;
    found = m["ref"].get<std::string>();
  }
  return found;
}

// Only a model whose familia exists in familias counts. A family name with no entry gives nullopt,
// which diagnose treats like an unrecognised model.
std::optional<std::string> Catalogue::family_of(const std::string& ref) const {
  for (const auto& m : doc_["modelos"])
    if (m["ref"] == ref && doc_["familias"].contains(m["familia"].get<std::string>()))
      return m["familia"].get<std::string>();
  return std::nullopt;
}

std::string Catalogue::text(const std::string& key, const std::string& lang) const {
  const Json& texts = doc_["textos"];
  if (!texts.contains(key)) return key;
  const Json& entry = texts[key];
  // An empty translation counts as missing and falls back to es; the key itself comes back when es
  // is absent too.
  const std::string localised = entry.value(lang, "");
  return localised.empty() ? entry.value("es", key) : localised;
}

UnitDiagnosis diagnose(const Catalogue& catalogue, const Variables& variables,
                       const std::string& lang, const std::optional<std::string>& chosen_model) {
  UnitDiagnosis out;
  out.reported_model = variable(variables, kModel);
  if (out.reported_model.empty()) out.reported_model = variable(variables, kDeviceModel);
  // A chosen model is used only if its family exists; otherwise recognition of the reported model
  // decides.
  out.model = chosen_model && catalogue.family_of(*chosen_model)
                  ? chosen_model
                  : catalogue.recognise(out.reported_model);
  std::istringstream status(variable(variables, kStatus));
  for (std::string flag; status >> flag;) {
    out.flags.push_back(flag);
    // text returns the key unchanged when it has no word, which is detected here so the raw flag
    // is shown instead.
    const std::string word = catalogue.text("nut.flag." + flag, lang);
    out.flag_words.push_back(word == "nut.flag." + flag ? flag : word);
  }
  out.alarm = variable(variables, kAlarm);
  const auto family = out.model ? catalogue.family_of(*out.model) : std::nullopt;
  // With no family, no rows or unmatched lines are produced and worst stays OK, though flags,
  // their words and the alarm are already filled.
  if (!family) return out;
  Matching matching(catalogue, catalogue.families()[*family], lang, out);
  // The passes run in this fixed order. Because add_rows skips refs already present, a row reached
  // by several reports keeps the because text of the first pass that found it.
  matching.flags();
  matching.alarm();
  matching.battery_test(variables);
  matching.readings(variables);
  for (const MatchedRow& row : out.rows) out.worst = std::max(out.worst, row.severity);
  if (!out.unmatched.empty()) out.worst = std::max(out.worst, Severity::kWarn);
  return out;
}

Json rows_json(const UnitDiagnosis& diagnosis) {
  Json rows = Json::array();
  for (const auto& row : diagnosis.rows)
    rows.push_back({{"ref", row.ref},
                    {"title", row.title},
                    {"severity", criticidad_text(row.severity)},
                    {"service", row.service},
                    {"because", row.because}});
  return rows;
}

}  // namespace sai::nut
