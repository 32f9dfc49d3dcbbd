// What a unit reports over NUT, read against its family's map in the knowledge base: the model
// recognised from the catalogue, the status flags in words, the rows they point at with their
// severity, and whatever was reported without a row, said in words rather than dropped. One
// implementation serves the window and --check, so both always agree.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sai::nut {

enum class Severity { kOk, kInfo, kWarn, kGrave, kCritical };

// The level of a row's criticidad text; anything unknown reads as INFO, as on the page.
Severity severity_of(std::string_view criticidad);
std::string_view criticidad_text(Severity severity);

// The catalogue the matcher reads: models, each family's NUT map and the rows it names, and
// the words for flags and severities. Built from the knowledge base at build time.
class Catalogue {
 public:
  // nullopt when the text is not a catalogue (a build fault, not a run-time condition).
  static std::optional<Catalogue> parse(std::string_view json);
  // The catalogue compiled into the program.
  static const Catalogue& embedded();

  // The model's reference: exact, else the one model whose normalised reference is equal (case,
  // blanks, dots and the maker's "OV-" prefix ignored). Two candidates are no answer: never guess.
  std::optional<std::string> recognise(std::string_view reported) const;
  std::optional<std::string> family_of(const std::string& ref) const;
  // A text in the language (es, en, pt), Spanish when the language lacks it, the key when absent.
  std::string text(const std::string& key, const std::string& lang) const;

  const nlohmann::json& families() const { return doc_["familias"]; }
  // Whether diagnose() reads this variable: the model, the status, the alarm, the battery test
  // and every reading a family compares with a limit.
  bool read_by_diagnosis(const std::string& name) const { return diagnosis_reads_.count(name) > 0; }

 private:
  nlohmann::json doc_;
  std::set<std::string, std::less<>> diagnosis_reads_;
};

using Variables = std::map<std::string, std::string>;

struct MatchedRow {
  std::string ref;    // "codigos_alerta/OL"
  std::string title;  // in the chosen language
  Severity severity;
  bool service;
  std::string because;  // the flag, alarm text or reading that led here
};

struct UnitDiagnosis {
  std::string reported_model;           // ups.model (or device.model) as reported
  std::optional<std::string> model;     // the catalogue's reference, when recognised
  std::vector<std::string> flags;       // ups.status words
  std::vector<std::string> flag_words;  // the same, in the chosen language
  std::string alarm;                    // ups.alarm as reported
  std::vector<MatchedRow> rows;
  std::vector<std::string> unmatched;  // reports with no row, in words
  Severity worst = Severity::kOk;
};

// The matched rows as JSON (ref, title, severity, service, because), as the command line's
// --json and the page's events give them.
nlohmann::json rows_json(const UnitDiagnosis& diagnosis);

// Reads a unit's variables against the catalogue. `chosen_model` is a model the user picked
// for this unit before; it wins over recognition because the user said so.
UnitDiagnosis diagnose(const Catalogue& catalogue, const Variables& variables,
                       const std::string& lang,
                       const std::optional<std::string>& chosen_model = std::nullopt);

}  // namespace sai::nut
