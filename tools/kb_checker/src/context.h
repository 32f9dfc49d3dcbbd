// What every check reads (the document, the inventory, the options) and writes (the report and
// the tallies that the budget checks compare once every family has been walked).
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>

#include "report.h"

namespace kb {

using Json = nlohmann::ordered_json;

struct Options {
  // A family (or model guide) with none of its content yet is pending, not a breach.
  bool allow_pending = false;
  std::filesystem::path images_dir;
  // One term per concept: the terminology file and the interface strings it also covers.
  const Json* terminology = nullptr;
  const Json* strings = nullptr;
};

struct LevelTally {
  std::size_t rows = 0;
  std::map<std::string, std::size_t> levels;
  std::map<std::string, std::size_t> service;  // rows with servicio true, by level
};

// Counted while walking the families; judged by the budget checks at the end.
struct Tallies {
  std::set<std::string> complete_families;  // carry every content table
  bool model_guides_pending = false;
  std::map<std::string, LevelTally> by_table;
  std::size_t interleaved_scenarios = 0;
  std::size_t guide_steps = 0;
  std::size_t notes = 0;
  std::size_t indications = 0;
  std::size_t lcd_icons = 0;
  std::set<std::string> trilingual_guide_families;
};

struct Context {
  const Json& doc;
  const Json& inv;
  Options options;
  Report& report;
  Tallies tallies;
  // First title of each error code (upper case) in three languages, and where it stands.
  std::map<std::string, std::pair<std::string, Json>> error_titles;
};

// The family record with this id, or null when the document lacks it.
const Json* family_record(const Context& ctx, const std::string& id);

}  // namespace kb
