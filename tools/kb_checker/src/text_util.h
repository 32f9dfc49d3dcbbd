// Small string helpers shared by every area of the checker's messages.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace kb {

// The text in double quotes, as breach messages quote values.
std::string dq(std::string_view s);
// "a, b, c"; non-string JSON values are written as JSON.
std::string join(const std::vector<std::string>& items);
std::string join(const nlohmann::ordered_json& items);
bool ends_with(std::string_view s, std::string_view tail);
// An inventory field naming one family as a string, or several as an array (a catalogue
// grown from series of the shipped families).
bool names(const nlohmann::ordered_json& field, const std::string& id);

}  // namespace kb
