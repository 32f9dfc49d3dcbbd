/*
 * Checks that repair steps naming a guarded part also say who may handle it. wordings() turns each
 * terminology term's "said_with" map into, per solutions member, a required wording and the names
 * that call for it. check_qualified_staff walks the inventory's qualified_staff_families, finds
 * each family record through family_record, and passes every solutions list of every row in the
 * five row tables to check_steps. A step that names a guarded name passes when that step, or the
 * row's first step, contains the wording. Nothing is checked when the terminology, the inventory
 * list or familias_fallos is absent.
 */
#include "qualified_staff.h"

#include <map>
#include <string>
#include <vector>

#include "json_path.h"
#include "terminology.h"
#include "text_util.h"

namespace kb {
namespace {

const char* const kTables[] = {"codigos_error", "codigos_alerta", "patrones_led", "patrones_pitido",
                               "escenarios_combinados"};

struct Wording {
  std::string words;               // "personal cualificado"
  std::vector<std::string> names;  // "bus de CC", ...
};

// By list member: "soluciones", "soluciones_en", "soluciones_pt".
std::map<std::string, Wording> wordings(const Json& terms) {
  std::map<std::string, Wording> out;
  for (const auto& term : terms["terms"]) {
    if (!term.is_object() || !term.contains("said_with") || !term["said_with"].is_object())
      continue;
    for (const auto& [lang, names] : term["said_with"].items()) {
      // Spanish maps to the plain member and other languages to a suffixed one, e.g. "en" gives
      // "soluciones_en".
      const std::string member = lang == "es" ? "soluciones" : "soluciones_" + lang;
      Wording& w = out[member];
      // The wording is overwritten by each term that has this language, while the names keep
      // accumulating across terms.
      w.words = term.value(lang, std::string());
      for (const auto& n : names)
        if (n.is_string()) w.names.push_back(n.get<std::string>());
    }
  }
  return out;
}

// A plain substring match, unlike the whole-word match used for names; an empty wording never
// counts as said.
bool says(const Json& step, const std::string& words) {
  return step.is_string() && !words.empty() &&
         step.get<std::string>().find(words) != std::string::npos;
}

void check_steps(Context& ctx, const Json& steps, const Wording& w, const std::string& path) {
  if (!steps.is_array() || steps.empty()) return;
  // Worked out once per list: when the first step carries the wording, every naming step in that
  // list passes.
  const bool first_says = says(steps[0], w.words);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (!steps[i].is_string()) continue;
    for (const auto& name : w.names) {
      // Whole-word matching keeps a name inside a longer word from calling for the wording.
      if (find_whole_word(steps[i].get<std::string>(), name) == std::string_view::npos) continue;
      ctx.report.expect(
          first_says || says(steps[i], w.words), index_path(path, i),
          dq(w.words) + " in this step or the row's first step, as it names " + dq(name));
      // One expectation per step, even when the step names several guarded names; the first match
      // is the one quoted.
      break;
    }
  }
}

}  // namespace

void check_qualified_staff(Context& ctx) {
  const Json* terms = ctx.options.terminology;
  if (!terms || !terms->is_object() || !terms->contains("terms") || !(*terms)["terms"].is_array() ||
      !ctx.inv.contains("qualified_staff_families") || !ctx.doc.contains("familias_fallos"))
    return;
  const auto by_member = wordings(*terms);
  for (const auto& entry : ctx.inv["qualified_staff_families"]) {
    const std::string fid = entry.value("family", "");
    const Json* fam = family_record(ctx, fid);
    if (!fam || !fam->is_object()) continue;
    for (const char* table : kTables) {
      if (!fam->contains(table) || !(*fam)[table].is_array()) continue;
      const Json& rows = (*fam)[table];
      for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string path =
            index_path(member_path(member_path("$.familias_fallos", fid), table), i);
        // Only solutions members that have a said_with entry are checked; each is checked against
        // its own language's wording.
        for (const auto& [member, w] : by_member)
          if (rows[i].is_object() && rows[i].contains(member))
            check_steps(ctx, rows[i][member], w, member_path(path, member));
      }
    }
  }
}

}  // namespace kb
