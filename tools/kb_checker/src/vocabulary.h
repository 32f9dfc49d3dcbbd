// The knowledge base's vocabulary, read from src/data/vocabulary.json (embedded at build time),
// the same file the page build reads: row severity levels, LED colours and states, and the family
// tables with their key field, id prefix and whether a diagnosis reads them.
#pragma once

#include <string>
#include <vector>

namespace kb {

struct TableFacts {
  std::string table;
  std::string key;        // the member that identifies a row: cod, id or label
  std::string id_prefix;  // what every id of the table starts with ("" when it has no ids)
  bool diagnosable;       // a query type reads it
};

struct Vocabulary {
  std::vector<std::string> row_levels;  // the levels a row may carry, most severe first
  std::vector<std::string> led_colours;
  std::vector<std::string> led_states;
  std::vector<TableFacts> tables;

  const TableFacts& facts_of(const std::string& table) const;
};

const Vocabulary& vocabulary();

// Parses the vocabulary's JSON text; throws nlohmann::json's exceptions on a malformed one.
Vocabulary parse_vocabulary(std::string_view text);

}  // namespace kb
