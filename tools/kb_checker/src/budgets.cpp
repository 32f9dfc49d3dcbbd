/*
 * Compares the row and record counts that the earlier checks gathered in ctx.tallies with the
 * totals the inventory expects. It runs only once every inventory family is complete and no model
 * guide is pending; before that it checks nothing, and records a pending item when allowed.
 * Per-table counts are checked by compare, then levels summed over every table, then the counts of
 * lesser records. Each mismatch goes to the report with a JSON path and both the expected and the
 * found number.
 */
#include "budgets.h"

#include <map>
#include <string>
#include <vector>

#include "vocabulary.h"

namespace kb {
namespace {

// An absent level counts as zero, so a level that no row uses still compares against its expected
// total.
std::size_t count_of(const std::map<std::string, std::size_t>& counts, const std::string& key) {
  const auto it = counts.find(key);
  return it == counts.end() ? 0 : it->second;
}

// The totals give per table the rows, the rows of each level and one service count.
void compare(Report& report, const LevelTally& have, const Json& want, const std::string& path) {
  report.expect(have.rows == want["rows"], path,
                want["rows"].dump() + " rows, found " + std::to_string(have.rows));
  // Every level in the vocabulary is checked, including levels that never occur in this table's
  // tally.
  for (const auto& level : vocabulary().row_levels) {
    const std::size_t n = count_of(have.levels, level);
    report.expect(n == want[level], path,
                  want[level].dump() + " " + level + " rows, found " + std::to_string(n));
  }
  std::size_t n = 0;
  // The service count is summed over all levels, because `want` holds one service figure per
  // table.
  for (const auto& [level, count] : have.service) n += count;
  report.expect(n == want["servicio"], path,
                want["servicio"].dump() + " rows with servicio true, found " + std::to_string(n));
}

void check_level_totals(Context& ctx, const Json& totals) {
  std::map<std::string, std::size_t> levels;
  std::map<std::string, std::size_t> with_service;
  // Each table's per-level and per-level-with-service counts are added up, so the totals below
  // span every table.
  for (const auto& [table, tally] : ctx.tallies.by_table) {
    for (const auto& [level, n] : tally.levels) levels[level] += n;
    for (const auto& [level, n] : tally.service) with_service[level] += n;
  }
  Report& report = ctx.report;
  const std::string all = "$.familias_fallos[*] (every diagnosable row)";
  // Indexing with [] inserts zero for an unseen level, so an expected level with no rows reports
  // "found 0".
  for (const auto& [level, want] : totals["levels"].items())
    report.expect(levels[level] == want, all,
                  want.dump() + " " + level + " rows, found " + std::to_string(levels[level]));
  // CRITICO rows without servicio are the CRITICO total less those with it, e.g. 10 rows with 3 in
  // service gives 7.
  const std::size_t critico_without = levels["CRITICO"] - with_service["CRITICO"];
  report.expect(critico_without == totals["critico_without_service"], all,
                totals["critico_without_service"].dump() +
                    " CRITICO rows with servicio false, found " + std::to_string(critico_without));
  report.expect(with_service["WARN"] == totals["warn_with_service"], all,
                totals["warn_with_service"].dump() + " WARN rows with servicio true, found " +
                    std::to_string(with_service["WARN"]));
  report.expect(with_service["GRAVE"] == totals["grave_with_service"], all,
                totals["grave_with_service"].dump() + " GRAVE rows with servicio true, found " +
                    std::to_string(with_service["GRAVE"]));
}

void check_record_totals(Context& ctx, const Json& totals) {
  // Compares one counter with totals[what] and names the record kind in the message.
  auto total = [&](const char* what, std::size_t have, const char* path) {
    ctx.report.expect(have == totals[what], path,
                      totals[what].dump() + " " + what + ", found " + std::to_string(have));
  };
  const Tallies& t = ctx.tallies;
  total("indicaciones_lcd", t.indications, "$.familias_fallos[*].indicaciones_lcd");
  total("iconos_lcd", t.lcd_icons, "$.familias_fallos[*].iconos_lcd");
  total("guide_steps", t.guide_steps, "$..guia_rapida");
  total("notes", t.notes, "$..notas_instalador");
  total("interleaved_scenarios", t.interleaved_scenarios,
        "$.familias_fallos[*].escenarios_combinados (rows with each translation right after its "
        "base field)");
  // This counter is a set of family ids, so its size counts each qualifying family once.
  total("trilingual_guide_families", t.trilingual_guide_families.size(),
        "$.familias_fallos[*].guia_rapida (families whose object items repeat one trilingual "
        "object)");
}

}  // namespace

void check_budgets(Context& ctx) {
  // An incomplete family or a pending model guide would make every total look short, so the
  // comparison waits for both.
  if (ctx.tallies.complete_families.size() != ctx.inv["families"].size() ||
      ctx.tallies.model_guides_pending) {
    if (ctx.options.allow_pending)
      ctx.report.pending("totals", "wait for every family and model guide");
    return;
  }
  const Json& totals = ctx.inv["totals"];
  for (const auto& [table, want] : totals["tables"].items())
    compare(ctx.report, ctx.tallies.by_table[table], want, "$.familias_fallos[*]." + table);
  check_level_totals(ctx, totals);
  check_record_totals(ctx, totals);
}

}  // namespace kb
