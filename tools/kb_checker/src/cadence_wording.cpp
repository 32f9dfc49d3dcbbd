/*
 * Reads a beep row's titulo and titulo_en for a promised cadence and checks the row's cadencia
 * pairs against each promise. promise_of lower-cases a title and tries, in order, a continuous
 * wording, an every-N-seconds-or-minutes wording, an N-beeps-per-second wording and a plays-once
 * wording; the first match wins. plays sums the [beep, silence] pairs into one cycle, then
 * compares that cycle and the repeat flag with the promise. A cadence whose own shape is malformed
 * passes here.
 */
#include "cadence_wording.h"

#include <cctype>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>

#include "json_path.h"
#include "text_util.h"

namespace kb {
namespace {

// What a title promises: a cycle of `cycle_ms` per beep (0: no silence), repeating or not.
struct Promise {
  // Zero means no silence at all; a negative value fixes only that the cadence does not repeat.
  long cycle_ms = 0;
  bool repeats = true;
  std::string said;
  // "N beeps a second" times each beep; "every N seconds" times the whole cycle.
  bool per_beep = false;
};

// A listed number word gives its count, an empty word (a unit with no number before it) means 1,
// and any other word is parsed as digits.
long count_word(const std::string& w) {
  static const std::pair<const char*, long> kWords[] = {
      {"un", 1},  {"una", 1}, {"dos", 2}, {"tres", 3},  {"cuatro", 4},
      {"one", 1}, {"a", 1},   {"two", 2}, {"three", 3}, {"four", 4}};
  for (const auto& [word, n] : kWords)
    if (w == word) return n;
  return w.empty() ? 1 : std::stol(w);
}

std::optional<Promise> promise_of(std::string title) {
  for (char& c : title) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::smatch m;
  // Group 1 is the optional number with its trailing space, group 2 the unit, e.g. "cada 5
  // segundos" gives "5 " and "segundo".
  static const std::regex every("(?:cada|every) (\\d+ )?(segundo|second|minuto|minute)s?");
  static const std::regex per_second("(\\w+) (?:pitidos|beeps) (?:por|a|per) (?:segundo|second)");
  // Checked first, so a title that also names a period still promises no silence.
  if (title.find("continu") != std::string::npos) return Promise{0, true, "continuous", false};
  if (std::regex_search(title, m, every)) {
    std::string n = m[1].str();
    // Drops the space captured with the number before count_word reads it.
    if (!n.empty()) n.pop_back();
    const long unit = (m[2] == "minuto" || m[2] == "minute") ? 60000 : 1000;
    // E.g. "every 2 minutes" gives 2 * 60000 = 120000 ms.
    const long cycle = unit * count_word(n);
    return Promise{cycle, true, "a cycle of " + std::to_string(cycle) + " ms", false};
  }
  if (std::regex_search(title, m, per_second)) {
    const long n = count_word(m[1].str());
    // Each beep takes 1000 / n ms, e.g. "dos pitidos por segundo" gives 500 ms per beep.
    return Promise{1000 / n, true, std::to_string(n) + " beeps a second", true};
  }
  if (title.find("una vez") != std::string::npos || title.find("once") != std::string::npos)
    return Promise{-1, false, "one beep that does not repeat", false};
  return std::nullopt;
}

// A beep or a silence the sum can take: whole milliseconds up to the longest the form allows
// (a number past a long's range, or a fraction, is the form's fault and judged there).
bool whole_ms(const Json& v) {
  return v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= 120000;
}

bool plays(const Json& cadence, const Promise& p) {
  if (!cadence.is_object() || !cadence.contains("pares") || !cadence["pares"].is_array() ||
      cadence["pares"].empty() || !cadence.contains("repite") || !cadence["repite"].is_boolean())
    return true;  // the cadence's own form is judged elsewhere
  const Json& pairs = cadence["pares"];
  long cycle = 0;
  bool silent_gap = false;
  for (const auto& pair : pairs) {
    if (!pair.is_array() || pair.size() != 2 || !whole_ms(pair[0]) || !whole_ms(pair[1]))
      return true;
    // Each pair adds its beep and its silence to the cycle; any non-zero silence marks a gap.
    cycle += pair[0].get<long>() + pair[1].get<long>();
    silent_gap = silent_gap || pair[1].get<long>() > 0;
  }
  // The repeat flag is checked first, and a plays-once promise then accepts any timing.
  if (cadence["repite"].get<bool>() != p.repeats) return false;
  if (p.cycle_ms == 0) return !silent_gap;
  if (p.cycle_ms < 0) return true;
  // A per-beep promise scales with the number of pairs, e.g. two pairs at 500 ms must sum to 1000.
  if (p.per_beep) return cycle == p.cycle_ms * static_cast<long>(pairs.size());
  return cycle == p.cycle_ms;
}

}  // namespace

void check_cadence_wording(Context& ctx) {
  // Only families that are objects holding an array patrones_pitido are read; any other shape is
  // skipped here.
  if (!ctx.doc.contains("familias_fallos") || !ctx.doc["familias_fallos"].is_object()) return;
  for (const auto& [fid, fam] : ctx.doc["familias_fallos"].items()) {
    if (!fam.is_object() || !fam.contains("patrones_pitido") || !fam["patrones_pitido"].is_array())
      continue;
    const Json& table = fam["patrones_pitido"];
    for (std::size_t i = 0; i < table.size(); ++i) {
      const Json& row = table[i];
      if (!row.is_object() || !row.contains("cadencia")) continue;
      const std::string path =
          index_path(member_path(member_path("$.familias_fallos", fid), "patrones_pitido"), i);
      // The two titles are checked separately, so each can promise something and each can fail on
      // its own.
      for (const char* field : {"titulo", "titulo_en"}) {
        if (!row.contains(field) || !row[field].is_string()) continue;
        const std::string title = row[field].get<std::string>();
        const auto promise = promise_of(title);
        // A title with no recognised wording promises nothing, and its row is not checked.
        if (!promise) continue;
        ctx.report.expect(plays(row["cadencia"], *promise), member_path(path, "cadencia"),
                          "a cadence that plays " + dq(title) + ": " + promise->said +
                              (promise->repeats ? ", repeating" : ""));
      }
    }
  }
}

}  // namespace kb
