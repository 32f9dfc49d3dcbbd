// Checks a knowledge-base document against its format and against the shipped
// inventory (ids, keys, counts, texts that must stand exactly, pictures,
// severity budgets). Every breach is reported with its JSON path.
#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "record_shape.h"
#include "report.h"

namespace kb {

using Json = nlohmann::ordered_json;

struct Options {
  // A family (or model guide) with none of its content yet is pending, not a breach.
  bool allow_pending = false;
  std::filesystem::path images_dir;
};

class Checker {
 public:
  Checker(const Json& doc, const Json& inventory, Options options, Report& report);
  void run();

 private:
  struct LevelTally {
    std::size_t rows = 0;
    std::map<std::string, std::size_t> levels;
    std::map<std::string, std::size_t> service;  // rows with servicio true, by level
  };

  [[nodiscard]] const Json* family_record(const std::string& id) const;

  // Format
  void check_texts(const Json& value, const std::string& path);
  Layout check_record(const Json& rec, const RecordShape& shape, const std::string& path);
  bool check_kind(const Json& value, FieldKind kind, const std::string& path);
  bool check_cadence(const Json& cadence, const std::string& path);

  // Catalogue
  void check_root();
  void check_technologies();
  void check_models();
  void check_families();
  void check_member_order(const Json& record, const std::vector<std::string>& order,
                          const std::string& path, const std::string& what);
  void check_family(const Json& spec, const Json& fam, const std::string& path);
  void check_family_catalogue(const Json& spec, const Json& fam, const std::string& path);
  void check_notes_of(const std::string& owner, const std::string& id, const Json& record,
                      const std::string& path);
  void check_media();
  void check_pictures();
  void check_exact(const Json& actual, const Json& expected, const std::string& path);
  void check_field(const Json& record, const std::string& key, const Json& expected,
                   const std::string& path);

  // Content
  void check_tables(const Json& spec, const Json& fam, const std::string& path);
  void check_rows(const Json& spec, const std::string& table, const Json& rows,
                  const std::string& path);
  void check_diagnosable(const Json& spec, const std::string& table, const Json& row,
                         const std::string& key, const std::string& path);
  void check_shared_code_title(const Json& row, const std::string& key, const std::string& path);
  void check_guide(const Json& guide, const Json& titles, bool per_language_allowed,
                   const std::string& owner, const std::string& path);
  void check_telling_rows();
  void check_budgets();

  const Json& doc_;
  const Json& inv_;
  Options options_;
  Report& report_;

  std::set<std::string> complete_families_;  // carry every content table
  std::set<std::string> pending_families_;
  bool model_guides_pending_ = false;
  std::map<std::string, std::map<std::string, LevelTally>> group_tally_;  // group -> table
  std::map<std::string, LevelTally> total_tally_;
  std::size_t rows_checked_ = 0;
  std::size_t interleaved_scenarios_ = 0;
  std::size_t guide_steps_ = 0;
  std::size_t notes_ = 0;
  std::size_t indications_ = 0;
  std::size_t lcd_icons_ = 0;
  std::set<std::string> trilingual_guide_families_;
  // First title of each error code (upper case) in three languages, and where it stands.
  std::map<std::string, std::pair<std::string, Json>> error_titles_;
};

}  // namespace kb
