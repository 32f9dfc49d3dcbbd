// Content checks: the family tables, their rows and keys, quick guides,
// the telling rows that must stand exactly, and the severity budgets.
#include <algorithm>
#include <cctype>
#include <regex>

#include "checker.h"
#include "json_path.h"

namespace kb {
namespace {

const std::vector<std::string> kTables = {
    "codigos_error",         "codigos_alerta",   "patrones_led", "patrones_pitido",
    "escenarios_combinados", "indicaciones_lcd", "iconos_lcd"};
const std::vector<std::string> kLevels = {"CRITICO", "GRAVE", "WARN", "INFO"};
const std::vector<std::string> kLedStates = {"fijo", "parpadeo_10s", "parpadeo_1s", "parpadeo_05s",
                                             "apagado"};

std::string dq(std::string_view s) { return "\"" + std::string(s) + "\""; }

bool diagnosable(const std::string& table) {
  return table != "indicaciones_lcd" && table != "iconos_lcd";
}

std::string key_field(const std::string& table) {
  if (table == "codigos_error" || table == "codigos_alerta" || table == "indicaciones_lcd")
    return "cod";
  if (table == "iconos_lcd") return "label";
  return "id";
}

const RecordShape& shape_of(const std::string& table) {
  if (table == "codigos_error") return error_row_shape();
  if (table == "codigos_alerta") return alert_row_shape();
  if (table == "patrones_led") return led_row_shape();
  if (table == "patrones_pitido") return beep_row_shape();
  if (table == "escenarios_combinados") return scenario_row_shape();
  if (table == "indicaciones_lcd") return indication_shape();
  return lcd_icon_shape();
}

std::string join(const std::vector<std::string>& v) {
  std::string out;
  for (const auto& s : v) out += (out.empty() ? "" : ", ") + s;
  return out;
}

bool contains(const Json& list, const std::string& s) {
  return list.is_array() && std::find(list.begin(), list.end(), Json(s)) != list.end();
}

}  // namespace

void Checker::check_tables(const Json& spec, const Json& fam, const std::string& path) {
  const std::string id = spec["id"];
  const Json& tables = spec["tables"];
  std::vector<std::string> expected;
  for (const auto& [t, keys] : tables.items()) expected.push_back(t);
  expected.push_back("guia_rapida");

  const bool any = std::any_of(expected.begin(), expected.end(),
                               [&](const std::string& t) { return fam.contains(t); });
  if (!any) {
    if (options_.allow_pending) {
      report_.pending(path, "no content yet (expects " + join(expected) + ")");
      pending_families_.insert(id);
    } else {
      report_.breach(path, "the content members " + join(expected));
    }
    return;
  }
  bool complete = true;
  for (const auto& t : kTables) {
    const std::string tpath = member_path(path, t);
    if (!tables.contains(t)) {
      report_.expect(!fam.contains(t), tpath, "no table " + t + " in this family");
    } else if (!fam.contains(t)) {
      report_.breach(path,
                     "member " + dq(t) + " with " + std::to_string(tables[t].size()) + " rows");
      complete = false;
    } else {
      check_rows(spec, t, fam[t], tpath);
    }
  }
  if (fam.contains("guia_rapida"))
    check_guide(fam["guia_rapida"], spec["guide"], id == inv_["per_language_guide_family"],
                "family " + id, member_path(path, "guia_rapida"));
  else {
    report_.breach(
        path, "member \"guia_rapida\" with " + std::to_string(spec["guide"].size()) + " steps");
    complete = false;
  }
  if (complete) complete_families_.insert(id);
}

void Checker::check_rows(const Json& spec, const std::string& table, const Json& rows,
                         const std::string& path) {
  if (!report_.expect(rows.is_array(), path, "an array of rows")) return;
  const auto expected = spec["tables"][table].get<std::vector<std::string>>();
  const RecordShape& shape = shape_of(table);
  const std::string kf = key_field(table);
  std::vector<std::string> keys;
  std::set<std::string> seen;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Json& row = rows[i];
    const std::string p = index_path(path, i);
    const Layout layout = check_record(row, shape, p);
    std::string key;
    if (row.is_object() && row.contains(kf))
      key = row[kf].is_string() ? row[kf].get<std::string>() : row[kf].dump();
    keys.push_back(key);
    if (!key.empty())
      report_.expect(seen.insert(key).second, member_path(p, kf),
                     "a key unique in its table, " + dq(key) + " repeats");
    if (diagnosable(table)) {
      if (table == "escenarios_combinados") {
        if (layout == Layout::Interleaved) ++interleaved_scenarios_;
      } else {
        report_.expect(
            layout != Layout::Interleaved, p,
            "the translations as a block after the Spanish fields (only scenario rows interleave)");
      }
      check_diagnosable(spec, table, row, key, p);
      // Every family with a beep table has a buzzer, so every beep row can be played.
      if (table == "patrones_pitido" && row.is_object())
        report_.expect(row.contains("cadencia"), p, "member \"cadencia\" in a beep-pattern row");
      if (table == "codigos_error" && row.is_object()) check_shared_code_title(row, key, p);
    } else if (table == "indicaciones_lcd") {
      ++indications_;
      static const std::regex code("[A-Z0-9.]{2,4}");
      if (!key.empty())
        report_.expect(std::regex_match(key, code), member_path(p, kf),
                       "2 to 4 upper-case characters as the display shows them");
    } else {
      ++lcd_icons_;
    }
  }
  report_.expect(rows.size() == expected.size(), path,
                 std::to_string(expected.size()) + " rows, found " + std::to_string(rows.size()));
  for (std::size_t i = 0; i < keys.size() && i < expected.size(); ++i) {
    if (keys[i] != expected[i]) {
      report_.breach(member_path(index_path(path, i), kf),
                     dq(expected[i]) + ", found " + dq(keys[i]) +
                         " (keys in stored order: " + join(expected) + ")");
      break;
    }
  }
}

void Checker::check_diagnosable(const Json& spec, const std::string& table, const Json& row,
                                const std::string& key, const std::string& path) {
  if (!row.is_object()) return;
  ++rows_checked_;
  report_.count("rows");
  const std::string family = spec["id"];
  const std::string group = spec["group"];

  std::string level;
  if (row.contains("criticidad") && row["criticidad"].is_string()) level = row["criticidad"];
  const bool known_level = std::find(kLevels.begin(), kLevels.end(), level) != kLevels.end();
  report_.expect(known_level, member_path(path, "criticidad"),
                 "one of CRITICO, GRAVE, WARN, INFO, found " + dq(level));
  const bool service =
      row.contains("servicio") && row["servicio"].is_boolean() && row["servicio"].get<bool>();
  report_.expect(!(level == "INFO" && service), member_path(path, "servicio"),
                 "false on an INFO row");
  for (auto* tally : {&group_tally_[group][table], &total_tally_[table]}) {
    ++tally->rows;
    ++tally->levels[level];
    if (service) ++tally->service[level];
  }

  // Key form.
  if (table == "codigos_error" || table == "codigos_alerta") {
    static const std::regex code("[0-9A-Za-z]{2}");
    report_.expect(std::regex_match(key, code), member_path(path, "cod"), "a two-character code");
  } else {
    const std::string prefix = table == "patrones_pitido" ? "p-"
                               : table == "patrones_led"  ? "led-"
                                                          : "s-";
    static const std::regex slug("[a-z0-9]+(-[a-z0-9]+)*");
    report_.expect(key.rfind(prefix, 0) == 0 && std::regex_match(key, slug),
                   member_path(path, "id"), "a lower-case slug starting " + dq(prefix));
  }

  // Causes and solutions.
  bool normal_led = false;
  for (const auto& n : inv_["normal_led_rows"])
    normal_led = normal_led || (table == "patrones_led" && n[0] == family && n[1] == key);
  if (row.contains("causas") && row["causas"].is_array()) {
    const std::size_t n = row["causas"].size();
    if (normal_led)
      report_.expect(n == 0 && !row.contains("causas_en") && !row.contains("causas_pt"),
                     member_path(path, "causas"),
                     "an empty list and no translated lists on a normal-operation LED row");
    else
      report_.expect(n >= 1 && n <= 5, member_path(path, "causas"),
                     "1 to 5 causes, found " + std::to_string(n));
  }
  if (row.contains("soluciones") && row["soluciones"].is_array()) {
    const std::size_t n = row["soluciones"].size();
    report_.expect(n >= 1 && n <= 6, member_path(path, "soluciones"),
                   "1 to 6 solutions, found " + std::to_string(n));
  }

  // Members the inventory places on one row only.
  const bool nota_here = family == "OV-VF-V10-SMALL" && table == "codigos_error" && key == "01";
  if (table == "codigos_error")
    report_.expect(
        row.contains("nota") == nota_here, member_path(path, "nota"),
        nota_here ? "a nota on this row" : "no nota (only error 01 of OV-VF-V10-SMALL has one)");
  if (table == "codigos_alerta") {
    const bool ref_here = family == "OV-TNS-V09" && key == "NC";
    report_.expect(row.contains("imagen_ref") == ref_here, member_path(path, "imagen_ref"),
                   ref_here ? "imagen_ref on this row"
                            : "no imagen_ref (only alert NC of OV-TNS-V09 has one)");
    if (row.contains("iconos") && row["iconos"].is_array()) {
      const Json& icons = row["iconos"];
      report_.expect(!icons.empty() && icons.size() <= 2 && icons[0] == "⚠",
                     member_path(path, "iconos"), "one or two symbols, the first \"⚠\"");
    }
  }

  if (table == "patrones_led") {
    const Json& leds = spec["leds_config"];
    for (const char* colour : {"verde", "amarillo", "rojo"}) {
      const std::string f = std::string("led_") + colour;
      if (!row.contains(f)) continue;
      const Json& state = row[f];
      report_.expect(state.is_string() && std::find(kLedStates.begin(), kLedStates.end(),
                                                    state.get<std::string>()) != kLedStates.end(),
                     member_path(path, f), "a LED state: " + join(kLedStates));
    }
    const bool amber = contains(leds, "amarillo");
    report_.expect(row.contains("led_amarillo") == amber, member_path(path, "led_amarillo"),
                   amber ? "led_amarillo in a family with an amber LED"
                         : "no led_amarillo in a family without an amber LED");
    if (family == "OV-MRV")
      report_.expect(row.value("led_rojo", Json()) == "apagado", member_path(path, "led_rojo"),
                     "\"apagado\" (this family has no red LED)");
    if (family == "OV-VF-DC")
      for (const char* f : {"alarma", "alarma_en", "alarma_pt"})
        report_.expect(row.value(f, Json()) == "—", member_path(path, f),
                       "\"—\" (the adapter has no buzzer)");
  }

  for (const auto& fixed : inv_["fixed_rows"]) {
    if (fixed["family"] != family || fixed["table"] != table || fixed["key"] != key) continue;
    check_field(row, "criticidad", fixed["criticidad"], path);
    check_field(row, "servicio", fixed["servicio"], path);
  }
}

// A code means the same fault in every online family, so it keeps one title.
void Checker::check_shared_code_title(const Json& row, const std::string& key,
                                      const std::string& path) {
  std::string code = key;
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  Json titles = Json::array();
  for (const char* f : {"titulo", "titulo_en", "titulo_pt"}) titles.push_back(row.value(f, Json()));
  const auto [it, first] = error_titles_.try_emplace(code, path, titles);
  if (!first)
    report_.expect(titles == it->second.second, member_path(path, "titulo"),
                   "titulo, titulo_en and titulo_pt as the same code has at " + it->second.first);
}

void Checker::check_guide(const Json& guide, const Json& titles, bool per_language_allowed,
                          const std::string& owner, const std::string& path) {
  if (!report_.expect(guide.is_array(), path, "an array of guide steps")) return;
  report_.expect(guide.size() == titles.size(), path,
                 std::to_string(titles.size()) + " steps, found " + std::to_string(guide.size()));
  for (std::size_t i = 0; i < guide.size(); ++i) {
    const Json& step = guide[i];
    const std::string p = index_path(path, i);
    check_record(step, guide_step_shape(), p);
    ++guide_steps_;
    if (!step.is_object()) continue;
    if (i < titles.size()) check_field(step, "titulo", titles[i], p);
    const Json empty = Json::array();
    const Json& es = step.contains("items") && step["items"].is_array() ? step["items"] : empty;
    const Json& en =
        step.contains("items_en") && step["items_en"].is_array() ? step["items_en"] : empty;
    const Json& pt =
        step.contains("items_pt") && step["items_pt"].is_array() ? step["items_pt"] : empty;
    report_.expect(es.size() >= 2 && es.size() <= 7, member_path(p, "items"),
                   "2 to 7 items, found " + std::to_string(es.size()));
    const std::size_t n = std::min({es.size(), en.size(), pt.size()});
    for (std::size_t j = 0; j < n; ++j) {
      const std::string ip = index_path(member_path(p, "items"), j);
      if (es[j].is_string() && en[j].is_string() && pt[j].is_string()) continue;
      if (!report_.expect(
              es[j].is_object() && en[j].is_object() && pt[j].is_object(), ip,
              "a text in items, items_en and items_pt alike, or an object in all three"))
        continue;
      const bool trilingual = es[j].contains("texto_en") || es[j].contains("sub_en");
      if (trilingual) {
        check_record(es[j], guide_item_shape(), ip);
        report_.expect(en[j] == es[j] && pt[j] == es[j], ip,
                       "the same trilingual object in items, items_en and items_pt");
        if (owner.rfind("family ", 0) == 0) trilingual_guide_families_.insert(owner);
        continue;
      }
      if (!report_.expect(
              per_language_allowed, ip,
              "the trilingual object form (texto, texto_en, texto_pt, sub, sub_en, sub_pt); "
              "per-language objects belong to " +
                  inv_["per_language_guide_family"].get<std::string>()))
        continue;
      const Json* objs[] = {&es[j], &en[j], &pt[j]};
      const char* lists[] = {"items", "items_en", "items_pt"};
      for (int l = 0; l < 3; ++l)
        check_record(*objs[l], guide_item_plain_shape(), index_path(member_path(p, lists[l]), j));
      const auto sub_size = [](const Json* o) {
        return o->contains("sub") && (*o)["sub"].is_array() ? (*o)["sub"].size() : 0;
      };
      report_.expect(
          sub_size(objs[1]) == sub_size(objs[0]) && sub_size(objs[2]) == sub_size(objs[0]), ip,
          "as many sub-items in every language");
    }
  }
}

void Checker::check_telling_rows() {
  if (!doc_.contains("familias_fallos") || !doc_["familias_fallos"].is_object()) return;
  const Json& fams = doc_["familias_fallos"];
  auto table_of = [&](const std::string& family, const std::string& table) -> const Json* {
    if (!fams.contains(family) || !fams[family].is_object() || !fams[family].contains(table))
      return nullptr;
    const Json& t = fams[family][table];
    return t.is_array() ? &t : nullptr;
  };
  for (const auto& t : inv_["telling_rows"]) {
    const std::string family = t["family"];
    const std::string table = t["table"];
    const std::string key = t["key"];
    const Json* rows = table_of(family, table);
    if (!rows) continue;  // reported as pending or missing with the table
    const std::string kf = key_field(table);
    const std::string path = member_path(member_path("$.familias_fallos", family), table);
    bool found = false;
    for (std::size_t i = 0; i < rows->size() && !found; ++i) {
      const Json& row = (*rows)[i];
      if (!row.is_object() || row.value(kf, Json()) != key) continue;
      found = true;
      check_exact(row, t["row"], index_path(path, i));
    }
    report_.expect(found, path, "the row " + dq(key) + " exactly as the inventory gives it");
  }
  for (const auto& t : inv_["telling_guide_steps"]) {
    const Json* guide = table_of(t["family"], "guia_rapida");
    const std::size_t step = t["step"];
    if (!guide || guide->size() <= step) continue;
    check_exact(
        (*guide)[step], t["step_value"],
        index_path(member_path(member_path("$.familias_fallos", t["family"].get<std::string>()),
                               "guia_rapida"),
                   step));
  }
  for (const auto& t : inv_["telling_guide_items"]) {
    const Json* guide = table_of(t["family"], "guia_rapida");
    const std::size_t step = t["step"];
    const std::size_t item = t["item"];
    if (!guide || guide->size() <= step || !(*guide)[step].is_object()) continue;
    const std::string p =
        index_path(member_path(member_path("$.familias_fallos", t["family"].get<std::string>()),
                               "guia_rapida"),
                   step);
    for (const auto& [list, value] : t["items"].items()) {
      const Json& s = (*guide)[step];
      if (!report_.expect(
              s.contains(list) && s[list].is_array() && s[list].size() == t["items_count"],
              member_path(p, list), std::to_string(t["items_count"].get<std::size_t>()) + " items"))
        continue;
      check_exact(s[list][item], value, index_path(member_path(p, list), item));
    }
  }
}

void Checker::check_budgets() {
  auto compare = [&](const LevelTally& have, const Json& want, const std::string& path,
                     bool per_level_service) {
    report_.expect(have.rows == want["rows"], path,
                   want["rows"].dump() + " rows, found " + std::to_string(have.rows));
    for (const auto& level : kLevels) {
      const std::size_t n = have.levels.count(level) ? have.levels.at(level) : 0;
      report_.expect(n == want[level], path,
                     want[level].dump() + " " + level + " rows, found " + std::to_string(n));
    }
    if (per_level_service) {
      for (const auto& level : kLevels) {
        const std::size_t n = have.service.count(level) ? have.service.at(level) : 0;
        const std::size_t w = want["servicio"].value(level, 0);
        report_.expect(n == w, path,
                       std::to_string(w) + " " + level + " rows with servicio true, found " +
                           std::to_string(n));
      }
    } else {
      std::size_t n = 0;
      for (const auto& [level, count] : have.service) n += count;
      report_.expect(
          n == want["servicio"], path,
          want["servicio"].dump() + " rows with servicio true, found " + std::to_string(n));
    }
  };

  for (const auto& [group, tables] : inv_["budgets"].items()) {
    std::vector<std::string> waiting;
    for (const auto& f : inv_["families"])
      if (f["group"] == group && !complete_families_.count(f["id"])) waiting.push_back(f["id"]);
    if (!waiting.empty()) {
      if (options_.allow_pending)
        report_.pending("budgets of group " + group, "wait for " + join(waiting));
      continue;
    }
    for (const auto& [table, want] : tables.items())
      compare(group_tally_[group][table], want,
              "$.familias_fallos[*]." + table + " (group " + group + ")", true);
  }

  if (complete_families_.size() != inv_["families"].size() || model_guides_pending_) {
    if (options_.allow_pending) report_.pending("totals", "wait for every family and model guide");
    return;
  }
  const Json& totals = inv_["totals"];
  for (const auto& [table, want] : totals["tables"].items())
    compare(total_tally_[table], want, "$.familias_fallos[*]." + table, false);

  std::map<std::string, std::size_t> levels;
  std::map<std::string, std::size_t> with_service;
  for (const auto& [table, tally] : total_tally_) {
    for (const auto& [level, n] : tally.levels) levels[level] += n;
    for (const auto& [level, n] : tally.service) with_service[level] += n;
  }
  const std::string all = "$.familias_fallos[*] (every diagnosable row)";
  for (const auto& [level, want] : totals["levels"].items())
    report_.expect(levels[level] == want, all,
                   want.dump() + " " + level + " rows, found " + std::to_string(levels[level]));
  const std::size_t critico_without = levels["CRITICO"] - with_service["CRITICO"];
  report_.expect(critico_without == totals["critico_without_service"], all,
                 totals["critico_without_service"].dump() +
                     " CRITICO rows with servicio false, found " + std::to_string(critico_without));
  report_.expect(with_service["WARN"] == totals["warn_with_service"], all,
                 totals["warn_with_service"].dump() + " WARN rows with servicio true, found " +
                     std::to_string(with_service["WARN"]));
  report_.expect(with_service["GRAVE"] == totals["grave_with_service"], all,
                 totals["grave_with_service"].dump() + " GRAVE rows with servicio true, found " +
                     std::to_string(with_service["GRAVE"]));
  auto total = [&](const char* what, std::size_t have, const char* path) {
    report_.expect(have == totals[what], path,
                   totals[what].dump() + " " + what + ", found " + std::to_string(have));
  };
  total("indicaciones_lcd", indications_, "$.familias_fallos[*].indicaciones_lcd");
  total("iconos_lcd", lcd_icons_, "$.familias_fallos[*].iconos_lcd");
  total("guide_steps", guide_steps_, "$..guia_rapida");
  total("notes", notes_, "$..notas_instalador");
  total("interleaved_scenarios", interleaved_scenarios_,
        "$.familias_fallos[*].escenarios_combinados (rows with each translation right after its "
        "base field)");
  total("trilingual_guide_families", trilingual_guide_families_.size(),
        "$.familias_fallos[*].guia_rapida (families whose object items repeat one trilingual "
        "object)");
}

}  // namespace kb
