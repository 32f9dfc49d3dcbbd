/*
 * Parses the embedded vocabulary JSON into a Vocabulary and looks up a table's facts by name.
 * vocabulary() parses it on its first call into a function-local static, so every later call
 * shares that one object.
 */
#include "vocabulary.h"

#include <stdexcept>

#include "context.h"
#include "vocabulary_blob.h"

namespace kb {

Vocabulary parse_vocabulary(std::string_view text) {
  const Json v = Json::parse(text);
  Vocabulary out;
  // Only levels whose row flag is true are kept, in the file's order.
  for (const auto& level : v.at("levels"))
    if (level.at("row").get<bool>()) out.row_levels.push_back(level.at("id"));
  for (const auto& colour : v.at("led_colours")) out.led_colours.push_back(colour.at("word"));
  for (const auto& state : v.at("led_states")) out.led_states.push_back(state.at("id"));
  for (const auto& t : v.at("tables")) {
    const Json& prefix = t.at("id_prefix");
    // A null id_prefix becomes "", and diagnosable is true whenever query is anything but null.
    out.tables.push_back({t.at("table"), t.at("key"),
                          prefix.is_null() ? "" : prefix.get<std::string>(),
                          !t.at("query").is_null()});
  }
  return out;
}

const TableFacts& Vocabulary::facts_of(const std::string& table) const {
  for (const auto& t : tables)
    if (t.table == table) return t;
  // An unknown table name throws rather than yielding a default.
  throw std::out_of_range("no table " + table + " in the vocabulary");
}

const Vocabulary& vocabulary() {
  static const Vocabulary v = parse_vocabulary(vocabulary_json());
  return v;
}

}  // namespace kb
