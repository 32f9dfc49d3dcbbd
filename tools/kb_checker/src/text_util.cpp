/*
 * Small string helpers for building the checker's messages, and a test of whether an inventory
 * field names a given family id.
 */
#include "text_util.h"

#include <algorithm>

namespace kb {

std::string dq(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string join(const std::vector<std::string>& items) {
  std::string out;
  // For {"a", "b"} the result is "a, b"; an empty list gives "".
  for (const auto& s : items) out += (out.empty() ? "" : ", ") + s;
  return out;
}

std::string join(const nlohmann::ordered_json& items) {
  std::string out;
  for (const auto& v : items)
    out += (out.empty() ? "" : ", ") + (v.is_string() ? v.get<std::string>() : v.dump());
  return out;
}

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// A string matches only when it equals id. An array matches when any of its string elements equals
// id. Any other JSON type never matches.
bool names(const nlohmann::ordered_json& field, const std::string& id) {
  if (field.is_string()) return field.get<std::string>() == id;
  if (!field.is_array()) return false;
  return std::any_of(field.begin(), field.end(),
                     [&](const nlohmann::ordered_json& f) { return f.is_string() && f == id; });
}

}  // namespace kb
