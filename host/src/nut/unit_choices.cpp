/*
 * Reads and writes the profile's JSON file of unit choices. load_choices starts from an empty
 * UnitChoices and fills in only what passes each check, so any failure gives nothing chosen rather
 * than an error. save_choices writes the whole document to a sibling ".new" file and then renames
 * it over the target.
 */
#include "unit_choices.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace sai::nut {
namespace {

using Json = nlohmann::json;

// Files over 1 MiB are not read at all, which also bounds what the parser has to handle.
constexpr std::size_t kMaxFileBytes = 1 << 20;

bool known_language(const std::string& lang) {
  return lang == "es" || lang == "en" || lang == "pt";
}

}  // namespace

std::optional<std::string> UnitChoices::model_for(const std::string& server,
                                                  const std::string& unit) const {
  const auto it = models.find(unit_key(server, unit));
  if (it == models.end()) return std::nullopt;
  return it->second;
}

std::string unit_key(const std::string& server, const std::string& unit) {
  return server + "/" + unit;
}

std::filesystem::path choices_file(const std::filesystem::path& profile) {
  return profile / "connected-units.json";
}

UnitChoices load_choices(const std::filesystem::path& file) {
  UnitChoices choices;
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  // A missing file sets ec, so it reads as empty choices.
  if (ec || size > kMaxFileBytes) return choices;
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // The non-throwing parse yields a discarded value on malformed text; that value is not an
  // object, so the empty choices are returned.
  const Json doc = Json::parse(text.str(), nullptr, false);
  if (!doc.is_object()) return choices;
  if (const auto lang = doc.find("lang");
      lang != doc.end() && lang->is_string() && known_language(lang->get<std::string>()))
    choices.lang = lang->get<std::string>();
  if (const auto models = doc.find("models"); models != doc.end() && models->is_object())
    for (const auto& [key, ref] : models->items()) {
      // Entries past kMaxModels are dropped. The object's items come in key order, so the ones
      // kept are the first by key.
      if (choices.models.size() >= UnitChoices::kMaxModels) break;
      // A value that is not a string is skipped on its own; the rest of the file still counts.
      if (ref.is_string()) choices.models[key] = ref.get<std::string>();
    }
  return choices;
}

bool save_choices(const std::filesystem::path& file, const UnitChoices& choices) {
  std::error_code ec;
  // A failure here is not checked directly: opening the temporary file then fails, and the stream
  // check below returns false.
  std::filesystem::create_directories(file.parent_path(), ec);
  Json doc = {{"models", choices.models}};
  if (!choices.lang.empty()) doc["lang"] = choices.lang;
  const std::filesystem::path temporary = file.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << doc.dump(1) << '\n';
    out.flush();
    if (!out) return false;
  }
  // rename replaces an existing file. On failure the temporary is removed, so no ".new" file is
  // left behind.
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace sai::nut
