/*
 * Checks that a row key shared by several families has the same criticidad and servicio in each.
 * rows_by_key groups the rows of one table, across all families, by upper-cased cod or id.
 * check_group compares the rows without a recorded reason against the first of them. check_reasons
 * then checks that each level_differences entry names a family whose row still differs from
 * another family's. The inventory's level_differences list therefore excuses rows and is also
 * checked itself.
 */
#include "shared_levels.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "json_path.h"
#include "text_util.h"

namespace kb {
namespace {

const char* const kTables[] = {"codigos_error", "codigos_alerta", "patrones_led", "patrones_pitido",
                               "escenarios_combinados"};

struct Seen {
  std::string family;
  std::string key;
  std::string path;
  std::string level;
  bool service = false;
};

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string key_of(const Json& row) {
  // cod is preferred over id; a row with neither as a non-empty string has no key and is skipped.
  for (const char* k : {"cod", "id"})
    if (row.contains(k) && row[k].is_string() && !row[k].get<std::string>().empty())
      return row[k].get<std::string>();
  return {};
}

bool has_reason(const Json& inv, const std::string& table, const Seen& s) {
  if (!inv.contains("level_differences")) return false;
  for (const auto& d : inv["level_differences"])
    if (d.value("table", "") == table && d.value("family", "") == s.family &&
        upper(d.value("key", "")) == upper(s.key) && !d.value("why", "").empty())
      return true;
  return false;
}

// Rows of one table, by upper-case key ("2a" and "2A" name one condition).
std::map<std::string, std::vector<Seen>> rows_by_key(const Json& families, const char* table) {
  std::map<std::string, std::vector<Seen>> out;
  for (const auto& [fid, fam] : families.items()) {
    if (!fam.is_object() || !fam.contains(table) || !fam[table].is_array()) continue;
    const Json& rows = fam[table];
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Json& r = rows[i];
      const std::string key = r.is_object() ? key_of(r) : std::string();
      if (key.empty()) continue;
      // A missing or non-string criticidad becomes an empty level; servicio counts as true only
      // when it is boolean true, so missing and false are treated alike.
      Seen s{fid, key, index_path(member_path(member_path("$.familias_fallos", fid), table), i),
             r.contains("criticidad") && r["criticidad"].is_string()
                 ? r["criticidad"].get<std::string>()
                 : std::string(),
             r.contains("servicio") && r["servicio"].is_boolean() && r["servicio"].get<bool>()};
      out[upper(key)].push_back(s);
    }
  }
  return out;
}

void check_group(Context& ctx, const char* table, const std::vector<Seen>& group) {
  std::vector<const Seen*> plain;
  for (const auto& s : group)
    if (!has_reason(ctx.inv, table, s)) plain.push_back(&s);
  // When every row in the group is excused, nothing is compared.
  if (plain.empty()) return;
  // The reference is the first unexcused row in family iteration order; it always passes against
  // itself, and the message names it.
  const Seen& first = *plain.front();
  for (const Seen* s : plain) {
    const bool same = s->level == first.level && s->service == first.service;
    ctx.report.expect(same, s->path,
                      "criticidad " + first.level + " and servicio " +
                          (first.service ? "true" : "false") + " as " + dq(first.key) + " of " +
                          dq(first.family) + ", or a reason in the inventory's level_differences");
  }
}

// A recorded reason names a row that exists and still differs from the others.
void check_reasons(Context& ctx, const Json& families) {
  if (!ctx.inv.contains("level_differences")) return;
  for (const auto& d : ctx.inv["level_differences"]) {
    const std::string table = d.value("table", "");
    // The whole table is regrouped for each entry; an unknown table or key yields no group, so the
    // entry fails.
    const auto groups = rows_by_key(families, table.c_str());
    const auto it = groups.find(upper(d.value("key", "")));
    bool differs = false;
    if (it != groups.end()) {
      for (const auto& s : it->second) {
        if (s.family != d.value("family", "")) continue;
        // True when a row of the named family differs in level or service from a row of another
        // family, e.g. E01 critical in family A and minor in B.
        for (const auto& o : it->second)
          differs =
              differs || (o.family != s.family && (o.level != s.level || o.service != s.service));
      }
    }
    ctx.report.expect(differs,
                      "inventory level_differences " + dq(d.value("family", "")) + " " + table +
                          " " + dq(d.value("key", "")),
                      "a row whose level or service differs from the other families'");
  }
}

}  // namespace

void check_shared_levels(Context& ctx) {
  if (!ctx.doc.contains("familias_fallos") || !ctx.doc["familias_fallos"].is_object()) return;
  const Json& families = ctx.doc["familias_fallos"];
  for (const char* table : kTables)
    for (const auto& [key, group] : rows_by_key(families, table))
      if (group.size() > 1) check_group(ctx, table, group);
  // Reasons are checked even when no group differed, so an outdated entry is reported.
  check_reasons(ctx, families);
}

}  // namespace kb
