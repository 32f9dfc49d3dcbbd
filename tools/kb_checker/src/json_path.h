// JSON paths for breach messages: $.modelos[3].ref, $.familias_fallos["OV-MRV"].guia_rapida[0].
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kb {

// Keys that are non-empty, do not start with a digit and contain only ASCII letters, digits and
// underscores use dot form. Others are bracketed and quoted: "ref" gives "$.ref", "OV-MRV" gives
// "$[\"OV-MRV\"]", "3d" gives "$[\"3d\"]".
inline std::string member_path(std::string_view parent, std::string_view key) {
  bool plain = !key.empty() && !(key[0] >= '0' && key[0] <= '9');
  for (char c : key) {
    const bool word =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    plain = plain && word;
  }
  std::string out(parent);
  if (plain) return out.append(".").append(key);
  return out.append("[\"").append(key).append("\"]");
}

// index_path("$.modelos", 3) gives "$.modelos[3]".
inline std::string index_path(std::string_view parent, std::size_t i) {
  return std::string(parent) + "[" + std::to_string(i) + "]";
}

}  // namespace kb
