// nut_catalogue KNOWLEDGE_BASE STRINGS OUT_JSON
// Extracts what the connected-units matcher needs at run time from the knowledge base (model
// references, each family's NUT map and the rows it names, titles in three languages) and the
// interface strings (nut.* and the severity labels), so the host need not carry the whole base.
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "build_io.h"

namespace {

using Json = nlohmann::ordered_json;

std::string key_of(const Json& row) {
  for (const char* f : {"cod", "id"})
    if (row.contains(f) && row[f].is_string() && !row[f].get<std::string>().empty()) return row[f];
  return {};
}

std::set<std::string> refs_of(const Json& map) {
  // The checker has run before this tool: the map has its members and forms.
  std::set<std::string> refs;
  for (const auto& [flag, rows] : map["estados"].items())
    for (const auto& r : rows) refs.insert(r.get<std::string>());
  for (const char* list : {"alarmas", "lecturas"})
    for (const auto& entry : map[list])
      for (const auto& r : entry["filas"]) refs.insert(r.get<std::string>());
  for (const auto& r : map["prueba_bateria"]) refs.insert(r.get<std::string>());
  return refs;
}

Json family_entry(const Json& family) {
  Json out = {{"nut", family["nut"]}, {"filas", Json::object()}};
  for (const std::string& ref : refs_of(family["nut"])) {
    const auto slash = ref.find('/');
    const std::string table = ref.substr(0, slash), key = ref.substr(slash + 1);
    if (!family.contains(table)) continue;
    for (const auto& row : family[table]) {
      if (key_of(row) != key) continue;
      out["filas"][ref] = {{"titulo", row.value("titulo", "")},
                           {"titulo_en", row.value("titulo_en", row.value("titulo", ""))},
                           {"titulo_pt", row.value("titulo_pt", row.value("titulo", ""))},
                           {"criticidad", row.value("criticidad", "INFO")},
                           {"servicio", row.value("servicio", false)}};
      break;
    }
  }
  return out;
}

Json extract(const Json& kb, const Json& strings) {
  Json out = {{"modelos", Json::array()}, {"familias", Json::object()}, {"textos", Json::object()}};
  for (const auto& m : kb["modelos"])
    out["modelos"].push_back({{"ref", m["ref"]}, {"familia", m["familia_fallos"]}});
  for (const auto& [id, family] : kb["familias_fallos"].items())
    if (family.contains("nut")) out["familias"][id] = family_entry(family);
  for (const auto& [key, text] : strings.items())
    if (key.rfind("nut.", 0) == 0 || key.rfind("sev.label.", 0) == 0) out["textos"][key] = text;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: nut_catalogue KNOWLEDGE_BASE STRINGS OUT_JSON\n";
    return 2;
  }
  try {
    const Json kb = Json::parse(build_tools::read_file(argv[1], "knowledge base"));
    const Json strings = Json::parse(build_tools::read_file(argv[2], "interface strings"));
    build_tools::write_file(argv[3], extract(kb, strings).dump());
  } catch (const std::exception& error) {
    std::cerr << "nut_catalogue: error: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
