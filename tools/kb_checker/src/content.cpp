/*
 * Checks each family's content tables and quick guide against the inventory spec, and the telling
 * rows that must stand exactly. check_tables walks the vocabulary's tables in order and hands each
 * present one to check_rows, which checks shape, key uniqueness and stored order and then
 * dispatches by table kind. Diagnosable rows also get level tallies, key form, cause and solution
 * counts and the inventory's per-row rules. Tallies and error_titles live on the Context and build
 * up across families. check_telling_rows runs as a separate pass and silently skips tables that
 * check_tables already reports as missing.
 */
#include "content.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <vector>

#include "guide.h"
#include "json_path.h"
#include "records.h"
#include "text_util.h"
#include "vocabulary.h"

namespace kb {
namespace {

bool diagnosable(const std::string& table) { return vocabulary().facts_of(table).diagnosable; }

std::string key_field(const std::string& table) { return vocabulary().facts_of(table).key; }

// Any table not named here falls through to the LCD icon shape.
const RecordShape& shape_of(const std::string& table) {
  if (table == "codigos_error") return error_row_shape();
  if (table == "codigos_alerta") return alert_row_shape();
  if (table == "patrones_led") return led_row_shape();
  if (table == "patrones_pitido") return beep_row_shape();
  if (table == "escenarios_combinados") return scenario_row_shape();
  if (table == "indicaciones_lcd") return indication_shape();
  return lcd_icon_shape();
}

// False rather than an error when list is not an array; whole JSON values are compared, so a
// non-string element never matches.
bool contains(const Json& list, const std::string& s) {
  return list.is_array() && std::find(list.begin(), list.end(), Json(s)) != list.end();
}

// One diagnosable row and where it stands.
struct Row {
  // Every member is a reference, so a Row must not outlive what it was built from; check_rows
  // builds it as a temporary for a single call.
  const Json& spec;
  const std::string& table;
  const Json& value;
  const std::string& key;
  const std::string& path;
  // The family id comes from the spec, not from the row.
  std::string family() const { return spec["id"]; }
};

// A missing or non-string criticidad leaves the level empty, and the row is still tallied under
// that empty key whatever the level check says. servicio counts only when it is a boolean true.
// Example: a row at level L with servicio true adds one to rows, levels[L] and service[L] of its
// table.
void tally_level(Context& ctx, const Row& row) {
  const Json& r = row.value;
  std::string level;
  if (r.contains("criticidad") && r["criticidad"].is_string()) level = r["criticidad"];
  const auto& levels = vocabulary().row_levels;
  const bool known_level = std::find(levels.begin(), levels.end(), level) != levels.end();
  ctx.report.expect(known_level, member_path(row.path, "criticidad"),
                    "one of " + join(levels) + ", found " + dq(level));
  const bool service =
      r.contains("servicio") && r["servicio"].is_boolean() && r["servicio"].get<bool>();
  ctx.report.expect(!(level == "INFO" && service), member_path(row.path, "servicio"),
                    "false on an INFO row");
  LevelTally& tally = ctx.tallies.by_table[row.table];
  ++tally.rows;
  ++tally.levels[level];
  if (service) ++tally.service[level];
}

// Error and alert codes must be exactly two alphanumerics; every other table needs a slug that
// begins with that table's id prefix.
void check_key_form(Context& ctx, const Row& row) {
  if (row.table == "codigos_error" || row.table == "codigos_alerta") {
    static const std::regex code("[0-9A-Za-z]{2}");
    ctx.report.expect(std::regex_match(row.key, code), member_path(row.path, "cod"),
                      "a two-character code");
    return;
  }
  // rfind(prefix, 0) == 0 is a starts-with test. Example: with prefix "led-", "led-rojo-fijo"
  // passes both tests, while "led-Rojo" fails the slug.
  const std::string prefix = vocabulary().facts_of(row.table).id_prefix;
  static const std::regex slug("[a-z0-9]+(-[a-z0-9]+)*");
  ctx.report.expect(row.key.rfind(prefix, 0) == 0 && std::regex_match(row.key, slug),
                    member_path(row.path, "id"), "a lower-case slug starting " + dq(prefix));
}

void check_causes_and_solutions(Context& ctx, const Row& row) {
  const Json& r = row.value;
  bool normal_led = false;
  // A row is normal operation only in patrones_led, and only when some inventory pair has this
  // family as its first element and this key as its second.
  for (const auto& n : ctx.inv["normal_led_rows"])
    normal_led =
        normal_led || (row.table == "patrones_led" && n[0] == row.family() && n[1] == row.key);
  // Absent or non-array lists are not judged here. Normal-operation LED rows must carry an empty
  // causas and no translated lists; the solution bound applies to them as well.
  if (r.contains("causas") && r["causas"].is_array()) {
    const std::size_t n = r["causas"].size();
    if (normal_led)
      ctx.report.expect(n == 0 && !r.contains("causas_en") && !r.contains("causas_pt"),
                        member_path(row.path, "causas"),
                        "an empty list and no translated lists on a normal-operation LED row");
    else
      ctx.report.expect(n >= 1 && n <= 5, member_path(row.path, "causas"),
                        "1 to 5 causes, found " + std::to_string(n));
  }
  if (r.contains("soluciones") && r["soluciones"].is_array()) {
    const std::size_t n = r["soluciones"].size();
    ctx.report.expect(n >= 1 && n <= 6, member_path(row.path, "soluciones"),
                      "1 to 6 solutions, found " + std::to_string(n));
  }
}

// Members the inventory places on one row of a table only.
void check_single_row_members(Context& ctx, const Row& row) {
  // Each rule is scoped to one table. There, the member must be present on the row whose family
  // passes the names test and whose key matches, and absent on every other row.
  for (const auto& rule : ctx.inv["single_row_members"]) {
    if (rule["table"] != row.table) continue;
    const std::string member = rule["member"];
    const bool here = names(rule["family"], row.family()) && row.key == rule["key"];
    ctx.report.expect(row.value.contains(member) == here, member_path(row.path, member),
                      here ? rule["called"].get<std::string>() + " on this row"
                           : "no " + member + " (only " + rule["row"].get<std::string>() + " of " +
                                 join(rule["family"]) + " has one)");
  }
  if (row.table == "codigos_alerta" && row.value.contains("iconos") &&
      row.value["iconos"].is_array()) {
    const Json& icons = row.value["iconos"];
    // Short-circuiting keeps icons[0] from being read on an empty list; a non-array iconos is not
    // judged here.
    ctx.report.expect(!icons.empty() && icons.size() <= 2 && icons[0] == "⚠",
                      member_path(row.path, "iconos"), "one or two symbols, the first \"⚠\"");
  }
}

void check_led_states(Context& ctx, const Row& row) {
  const Json& r = row.value;
  const auto& states = vocabulary().led_states;
  // Only the led_<colour> members that are present are checked against the state list.
  for (const auto& colour : vocabulary().led_colours) {
    const std::string f = "led_" + colour;
    if (!r.contains(f)) continue;
    const Json& state = r[f];
    ctx.report.expect(state.is_string() && std::find(states.begin(), states.end(),
                                                     state.get<std::string>()) != states.end(),
                      member_path(row.path, f), "a LED state: " + join(states));
  }
  // When leds_config is not an array it counts as having no amber LED, so led_amarillo must then
  // be absent.
  const bool amber = contains(row.spec["leds_config"], "amarillo");
  ctx.report.expect(r.contains("led_amarillo") == amber, member_path(row.path, "led_amarillo"),
                    amber ? "led_amarillo in a family with an amber LED"
                          : "no led_amarillo in a family without an amber LED");
}

// Values a family's hardware fixes on every row of a table (a LED it lacks, no buzzer).
void check_fixed_members(Context& ctx, const Row& row) {
  for (const auto& rule : ctx.inv["fixed_members"]) {
    if (rule["family"] != row.family() || rule["table"] != row.table) continue;
    const std::string why = rule["why"];
    // value(member, Json()) yields null for an absent member, so a missing member fails unless the
    // rule's value is null.
    for (const auto& [member, value] : rule["values"].items())
      ctx.report.expect(row.value.value(member, Json()) == value, member_path(row.path, member),
                        value.dump() + " (" + why + ")");
  }
}

// A code means the same fault in every online family, so it keeps one title.
void check_shared_code_title(Context& ctx, const Row& row) {
  // Codes are compared in upper case, so "e1" and "E1" share one entry.
  std::string code = row.key;
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  Json titles = Json::array();
  // A missing title becomes null in the triple, so two rows that both lack titulo_pt still agree.
  for (const char* f : {"titulo", "titulo_en", "titulo_pt"})
    titles.push_back(row.value.value(f, Json()));
  // try_emplace keeps the first row's path and titles; each later row with the code, in any
  // family, is compared with that first one.
  const auto [it, first] = ctx.error_titles.try_emplace(code, row.path, titles);
  if (!first)
    ctx.report.expect(
        titles == it->second.second, member_path(row.path, "titulo"),
        "titulo, titulo_en and titulo_pt as the same code has at " + it->second.first);
}

void check_diagnosable(Context& ctx, const Row& row) {
  // Non-object rows are left to the shape check and are neither counted nor tallied.
  if (!row.value.is_object()) return;
  ctx.report.count("rows");
  tally_level(ctx, row);
  check_key_form(ctx, row);
  check_causes_and_solutions(ctx, row);
  check_single_row_members(ctx, row);
  if (row.table == "patrones_led") check_led_states(ctx, row);
  check_fixed_members(ctx, row);
  // Each matching fixed_rows entry pins this row's criticidad and servicio to the inventory's
  // values.
  for (const auto& fixed : ctx.inv["fixed_rows"]) {
    if (fixed["family"] != row.family() || fixed["table"] != row.table || fixed["key"] != row.key)
      continue;
    check_field(ctx.report, row.value, "criticidad", fixed["criticidad"], row.path);
    check_field(ctx.report, row.value, "servicio", fixed["servicio"], row.path);
  }
}

// layout comes from check_record. Only scenario rows may interleave their translations, and those
// are counted; any other diagnosable row that interleaves is a breach.
void check_row_kind(Context& ctx, const Row& row, Layout layout) {
  const std::string& table = row.table;
  if (diagnosable(table)) {
    if (table == "escenarios_combinados") {
      if (layout == Layout::Interleaved) ++ctx.tallies.interleaved_scenarios;
    } else {
      ctx.report.expect(
          layout != Layout::Interleaved, row.path,
          "the translations as a block after the Spanish fields (only scenario rows interleave)");
    }
    check_diagnosable(ctx, row);
    // Every family with a beep table has a buzzer, so every beep row can be played.
    if (table == "patrones_pitido" && row.value.is_object())
      ctx.report.expect(row.value.contains("cadencia"), row.path,
                        "member \"cadencia\" in a beep-pattern row");
    if (table == "codigos_error" && row.value.is_object()) check_shared_code_title(ctx, row);
  } else if (table == "indicaciones_lcd") {
    ++ctx.tallies.indications;
    // Two to four characters, each an upper-case letter, a digit or a dot; an empty key is skipped
    // here.
    static const std::regex code("[A-Z0-9.]{2,4}");
    if (!row.key.empty())
      ctx.report.expect(std::regex_match(row.key, code), member_path(row.path, key_field(table)),
                        "2 to 4 upper-case characters as the display shows them");
  } else {
    // Every table that is neither diagnosable nor indicaciones_lcd is counted as an LCD icon
    // table.
    ++ctx.tallies.lcd_icons;
  }
}

void check_rows(Context& ctx, const Json& spec, const std::string& table, const Json& rows,
                const std::string& path) {
  if (!ctx.report.expect(rows.is_array(), path, "an array of rows")) return;
  // The spec lists this table's keys in their stored order.
  const auto expected = spec["tables"][table].get<std::vector<std::string>>();
  const std::string kf = key_field(table);
  std::vector<std::string> keys;
  std::set<std::string> seen;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Json& value = rows[i];
    const std::string p = index_path(path, i);
    const Layout layout = check_record(ctx.report, value, shape_of(table), p);
    std::string key;
    if (value.is_object() && value.contains(kf))
      key = value[kf].is_string() ? value[kf].get<std::string>() : value[kf].dump();
    keys.push_back(key);
    if (!key.empty())
      ctx.report.expect(seen.insert(key).second, member_path(p, kf),
                        "a key unique in its table, " + dq(key) + " repeats");
    check_row_kind(ctx, Row{spec, table, value, key, p}, layout);
  }
  ctx.report.expect(
      rows.size() == expected.size(), path,
      std::to_string(expected.size()) + " rows, found " + std::to_string(rows.size()));
  // Only the first mismatch is reported, so a single shifted row does not flag every row after it.
  // Example: expected [a,b,c] against found [a,c,b] gives one breach at index 1, "b" found "c".
  // The comparison stops at the shorter list.
  for (std::size_t i = 0; i < keys.size() && i < expected.size(); ++i) {
    if (keys[i] != expected[i]) {
      ctx.report.breach(member_path(index_path(path, i), kf),
                        dq(expected[i]) + ", found " + dq(keys[i]) +
                            " (keys in stored order: " + join(expected) + ")");
      break;
    }
  }
}

}  // namespace

// expected lists the spec's tables plus guia_rapida. A family carrying none of them is pending
// under allow_pending and a breach otherwise, with nothing further checked.
void check_tables(Context& ctx, const Json& spec, const Json& fam, const std::string& path) {
  const std::string id = spec["id"];
  const Json& tables = spec["tables"];
  std::vector<std::string> expected;
  for (const auto& [t, keys] : tables.items()) expected.push_back(t);
  expected.push_back("guia_rapida");

  if (std::none_of(expected.begin(), expected.end(),
                   [&](const std::string& t) { return fam.contains(t); })) {
    if (ctx.options.allow_pending)
      ctx.report.pending(path, "no content yet (expects " + join(expected) + ")");
    else
      ctx.report.breach(path, "the content members " + join(expected));
    return;
  }
  bool complete = true;
  // Walks the vocabulary's table order, not the spec's. A table outside the spec must be absent. A
  // spec table that is missing marks the family incomplete.
  for (const auto& facts : vocabulary().tables) {
    const std::string& t = facts.table;
    const std::string tpath = member_path(path, t);
    if (!tables.contains(t)) {
      ctx.report.expect(!fam.contains(t), tpath, "no table " + t + " in this family");
    } else if (!fam.contains(t)) {
      ctx.report.breach(path,
                        "member " + dq(t) + " with " + std::to_string(tables[t].size()) + " rows");
      complete = false;
    } else {
      check_rows(ctx, spec, t, fam[t], tpath);
    }
  }
  if (fam.contains("guia_rapida")) {
    check_guide(ctx, fam["guia_rapida"], spec["guide"],
                names(ctx.inv["per_language_guide_family"], id), "family " + id,
                member_path(path, "guia_rapida"));
  } else {
    ctx.report.breach(
        path, "member \"guia_rapida\" with " + std::to_string(spec["guide"].size()) + " steps");
    complete = false;
  }
  // Complete means every spec table and the guide are present; breaches inside rows do not affect
  // it.
  if (complete) ctx.tallies.complete_families.insert(id);
}

namespace {

// Null when the family is absent, lacks the member, or holds a non-array there.
const Json* table_of(const Context& ctx, const std::string& family, const std::string& table) {
  const Json* fam = family_record(ctx, family);
  if (!fam || !fam->contains(table)) return nullptr;
  const Json& t = (*fam)[table];
  return t.is_array() ? &t : nullptr;
}

std::string guide_step_path(const std::string& family, std::size_t step) {
  return index_path(member_path(member_path("$.familias_fallos", family), "guia_rapida"), step);
}

void check_telling_row(Context& ctx, const Json& t) {
  const std::string family = t["family"];
  const std::string table = t["table"];
  const std::string key = t["key"];
  const Json* rows = table_of(ctx, family, table);
  if (!rows) return;  // reported as pending or missing with the table
  const std::string kf = key_field(table);
  const std::string path = member_path(member_path("$.familias_fallos", family), table);
  bool found = false;
  // Only the first row with the key is compared; the loop stops once it is found. The key is
  // compared as a JSON string, so a numeric key never matches.
  for (std::size_t i = 0; i < rows->size() && !found; ++i) {
    const Json& row = (*rows)[i];
    if (!row.is_object() || row.value(kf, Json()) != key) continue;
    found = true;
    check_exact(ctx.report, row, t["row"], index_path(path, i));
  }
  ctx.report.expect(found, path, "the row " + dq(key) + " exactly as the inventory gives it");
}

void check_telling_guide_item(Context& ctx, const Json& t) {
  const Json* guide = table_of(ctx, t["family"], "guia_rapida");
  const std::size_t step = t["step"];
  const std::size_t item = t["item"];
  // Nothing is reported when the guide is missing, too short, or has a non-object step there;
  // those cases surface in the family walk.
  if (!guide || guide->size() <= step || !(*guide)[step].is_object()) return;
  const std::string p = guide_step_path(t["family"], step);
  const Json& s = (*guide)[step];
  for (const auto& [list, value] : t["items"].items()) {
    // A list that is absent, not an array or of the wrong length is reported, and its item is not
    // compared.
    if (!ctx.report.expect(
            s.contains(list) && s[list].is_array() && s[list].size() == t["items_count"],
            member_path(p, list), std::to_string(t["items_count"].get<std::size_t>()) + " items"))
      continue;
    check_exact(ctx.report, s[list][item], value, index_path(member_path(p, list), item));
  }
}

}  // namespace

// Three inventory lists apply, in order: whole rows, whole guide steps, and single items within a
// step's lists.
void check_telling_rows(Context& ctx) {
  if (!ctx.doc.contains("familias_fallos") || !ctx.doc["familias_fallos"].is_object()) return;
  for (const auto& t : ctx.inv["telling_rows"]) check_telling_row(ctx, t);
  for (const auto& t : ctx.inv["telling_guide_steps"]) {
    const Json* guide = table_of(ctx, t["family"], "guia_rapida");
    const std::size_t step = t["step"];
    // Steps beyond the guide's length are skipped without a report.
    if (!guide || guide->size() <= step) continue;
    check_exact(ctx.report, (*guide)[step], t["step_value"], guide_step_path(t["family"], step));
  }
  for (const auto& t : ctx.inv["telling_guide_items"]) check_telling_guide_item(ctx, t);
}

}  // namespace kb
