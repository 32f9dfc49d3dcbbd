/*
 * Each family's map from NUT reports to its rows is checked. check_nut_maps visits every family in
 * familias_fallos and requires its "nut" object. Under --allow-pending it skips a family with rows
 * in none of the five row tables. Otherwise it checks the map's member sequence, then its status
 * flags, alarm patterns, reading limits and battery-test rows. Every row reference goes through
 * check_rows, which wants "table/key" naming one of the five tables and a row of the same family
 * whose cod or id equals the key. check_flags keeps one set across "estados" and
 * "estados_sin_fila", so each of the 16 standard flags must appear exactly once across both.
 */
#include "nut_map.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>

#include "json_path.h"

namespace kb {
namespace {

// NUT's standard ups.status words.
constexpr std::array<std::string_view, 16> kStatusFlags = {
    "OL",  "OB",  "LB",   "HB",   "RB",    "CHRG", "DISCHRG", "BYPASS",
    "CAL", "OFF", "OVER", "TRIM", "BOOST", "FSD",  "ALARM",   "TEST"};
// The tables a row reference may name; the same list decides whether a family is still rowless.
constexpr std::array<std::string_view, 5> kRowTables = {
    "codigos_error", "codigos_alerta", "patrones_led", "patrones_pitido", "escenarios_combinados"};
// The readings the matcher knows how to compare with a limit.
constexpr std::array<std::string_view, 8> kReadings = {
    "ups.load",        "ups.temperature", "ambient.temperature", "input.voltage",
    "input.frequency", "output.voltage",  "battery.charge",      "battery.voltage"};
// Compared as a whole sequence with the map's member names, so a missing, extra or reordered
// member is one breach.
const std::vector<std::string> kMembers = {"estados", "estados_sin_fila", "alarmas", "lecturas",
                                           "prueba_bateria"};

template <std::size_t N>
bool one_of(const std::array<std::string_view, N>& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// "cod" is preferred over "id"; a missing, non-string or empty value falls back to the next field,
// and a row with neither yields an empty key.
std::string row_key(const Json& row) {
  for (const char* f : {"cod", "id"})
    if (row.contains(f) && row[f].is_string() && !row[f].get<std::string>().empty()) return row[f];
  return {};
}

// Linear search; false when the table is absent or not an array.
bool row_exists(const Json& family, std::string_view table, std::string_view key) {
  if (!family.contains(table) || !family[table].is_array()) return false;
  const auto& rows = family[std::string(table)];
  return std::any_of(rows.begin(), rows.end(), [&](const Json& r) { return row_key(r) == key; });
}

// A non-string reference becomes empty text and so fails the form check. The split is at the first
// slash: "codigos_error/E01" names table codigos_error and key E01, and any later slash stays in
// the key.
void check_rows(Context& ctx, const Json& family, const Json& refs, const std::string& path) {
  if (!ctx.report.expect(refs.is_array() && !refs.empty(), path, "a non-empty list of rows"))
    return;
  for (std::size_t i = 0; i < refs.size(); ++i) {
    const std::string p = index_path(path, i);
    const Json& ref = refs[i];
    const std::string text = ref.is_string() ? ref.get<std::string>() : std::string();
    const std::size_t slash = text.find('/');
    const bool formed =
        slash != std::string::npos && one_of(kRowTables, std::string_view(text).substr(0, slash));
    // A malformed reference gets no existence check, so it is reported once, not twice.
    if (!ctx.report.expect(formed, p, "\"table/key\" naming one of the five row tables")) continue;
    ctx.report.expect(row_exists(family, text.substr(0, slash), text.substr(slash + 1)), p,
                      "a row of this family");
  }
}

// With "estados" mapping OL and OB to rows and "estados_sin_fila" listing the other 14 standard
// flags, nothing is reported.
void check_flags(Context& ctx, const Json& family, const Json& map, const std::string& path) {
  std::set<std::string> seen;
  const std::string mapped_path = member_path(path, "estados");
  if (ctx.report.expect(map.contains("estados") && map["estados"].is_object(), path,
                        "member \"estados\": an object of status flags"))
    for (const auto& [flag, refs] : map["estados"].items()) {
      const std::string p = member_path(mapped_path, flag);
      ctx.report.expect(one_of(kStatusFlags, flag), p, "a standard NUT status flag");
      // Non-standard flags enter the set too, which lets the unmapped list below catch a flag
      // already mapped.
      seen.insert(flag);
      check_rows(ctx, family, refs, p);
    }
  const std::string unmapped_path = member_path(path, "estados_sin_fila");
  if (ctx.report.expect(map.contains("estados_sin_fila") && map["estados_sin_fila"].is_array(),
                        path, "member \"estados_sin_fila\": a list of status flags")) {
    const Json& unmapped = map["estados_sin_fila"];
    for (std::size_t i = 0; i < unmapped.size(); ++i) {
      const std::string flag = unmapped[i].is_string() ? unmapped[i].get<std::string>() : "";
      const std::string p = index_path(unmapped_path, i);
      ctx.report.expect(one_of(kStatusFlags, flag), p, "a standard NUT status flag");
      // Fails both for a flag mapped in "estados" and listed here, and for one listed here twice;
      // a non-string entry becomes "" and also fails the flag check.
      ctx.report.expect(seen.insert(flag).second, p, "a flag neither mapped nor listed twice");
    }
  }
  // Any standard flag absent from both members gets its own breach at the map's path, so a missing
  // "estados" object reports each flag not listed as unmapped.
  for (const std::string_view flag : kStatusFlags)
    ctx.report.expect(seen.count(std::string(flag)) == 1, path,
                      "flag " + std::string(flag) + " mapped or listed as without a row");
}

void check_alarms(Context& ctx, const Json& family, const Json& map, const std::string& path) {
  const std::string apath = member_path(path, "alarmas");
  if (!ctx.report.expect(map.contains("alarmas") && map["alarmas"].is_array(), path,
                         "member \"alarmas\": a list of alarm-text patterns"))
    return;
  for (std::size_t i = 0; i < map["alarmas"].size(); ++i) {
    const Json& entry = map["alarmas"][i];
    const std::string p = index_path(apath, i);
    // Exactly these two members: a third member fails the whole entry and skips its checks.
    if (!ctx.report.expect(entry.is_object() && entry.contains("contiene") &&
                               entry.contains("filas") && entry.size() == 2,
                           p, "an object with \"contiene\" and \"filas\""))
      continue;
    const std::string text =
        entry["contiene"].is_string() ? entry["contiene"].get<std::string>() : std::string();
    // Only ASCII A to Z count as upper case; an empty pattern fails as well.
    const bool lower = !text.empty() && std::none_of(text.begin(), text.end(),
                                                     [](char c) { return c >= 'A' && c <= 'Z'; });
    // The matcher compares in lower case, so an upper-case pattern could never match.
    ctx.report.expect(lower, member_path(p, "contiene"), "a non-empty lower-case text");
    check_rows(ctx, family, entry["filas"], member_path(p, "filas"));
  }
}

void check_readings(Context& ctx, const Json& family, const Json& map, const std::string& path) {
  const std::string rpath = member_path(path, "lecturas");
  if (!ctx.report.expect(map.contains("lecturas") && map["lecturas"].is_array(), path,
                         "member \"lecturas\": a list of reading limits"))
    return;
  for (std::size_t i = 0; i < map["lecturas"].size(); ++i) {
    const Json& entry = map["lecturas"][i];
    const std::string p = index_path(rpath, i);
    if (!ctx.report.expect(
            entry.is_object() && entry.contains("variable") && entry.contains("filas"), p,
            "an object with \"variable\", a limit and \"filas\""))
      continue;
    const Json& variable = entry["variable"];
    ctx.report.expect(variable.is_string() && one_of(kReadings, variable.get<std::string>()),
                      member_path(p, "variable"), "a reading the matcher compares");
    // At least one limit is required, and each limit given must be a number.
    const bool has_min = entry.contains("min"), has_max = entry.contains("max");
    ctx.report.expect((has_min || has_max) && (!has_min || entry["min"].is_number()) &&
                          (!has_max || entry["max"].is_number()),
                      p, "a numeric \"min\" or \"max\"");
    // Each unexpected member is reported at its own path, on top of any failure above.
    for (const auto& [k, v] : entry.items())
      ctx.report.expect(k == "variable" || k == "min" || k == "max" || k == "filas",
                        member_path(p, k), "no other member");
    check_rows(ctx, family, entry["filas"], member_path(p, "filas"));
  }
}

}  // namespace

void check_nut_maps(Context& ctx) {
  if (!ctx.doc.contains("familias_fallos") || !ctx.doc["familias_fallos"].is_object()) return;
  for (const auto& [id, family] : ctx.doc["familias_fallos"].items()) {
    const std::string fpath = member_path(member_path("$", "familias_fallos"), id);
    // The knowledge base records no communication ports, so no family can be assumed to lack
    // one: every family carries its map.
    if (!ctx.report.expect(
            family.is_object() && family.contains("nut") && family["nut"].is_object(), fpath,
            "member \"nut\": the map from NUT reports to rows"))
      continue;
    // A family still waiting for its rows (reported as pending) has nothing its map could name.
    // A named reference: a lambda may not capture a structured binding before C++20 compilers
    // caught up (clang 14, the fuzzing compiler, refuses it).
    const Json& fam = family;
    // A family is rowless when none of the five tables is present with content.
    const bool rowless = std::none_of(kRowTables.begin(), kRowTables.end(), [&](auto table) {
      return fam.contains(table) && !fam[std::string(table)].empty();
    });
    // Without --allow-pending a rowless family is checked in full, so every reference in its map
    // is reported as naming no row.
    if (ctx.options.allow_pending && rowless) continue;
    const Json& map = family["nut"];
    const std::string path = member_path(fpath, "nut");
    std::vector<std::string> keys;
    for (const auto& [k, v] : map.items()) keys.push_back(k);
    ctx.report.expect(
        keys == kMembers, path,
        "members estados, estados_sin_fila, alarmas, lecturas, prueba_bateria in that order");
    // The four parts are still checked after an order breach, each reporting its own missing
    // member.
    check_flags(ctx, family, map, path);
    check_alarms(ctx, family, map, path);
    check_readings(ctx, family, map, path);
    // The rows for a battery test the unit reports as failed (ups.test.result).
    if (map.contains("prueba_bateria"))
      check_rows(ctx, family, map["prueba_bateria"], member_path(path, "prueba_bateria"));
  }
}

}  // namespace kb
