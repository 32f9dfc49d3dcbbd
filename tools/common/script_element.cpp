/*
 * Finds the earliest "<" that begins either break sequence, folding ASCII case, and escapes JSON
 * so that no "<" remains in it.
 */
#include "script_element.h"

#include <array>

namespace build_tools {
namespace {

constexpr std::array<std::string_view, 2> kBreaks = {"</script", "<!--"};

// Folding covers ASCII only and does not depend on the C locale, as HTML does when it compares tag
// names.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool starts_with_folded(std::string_view text, std::string_view lower_prefix) {
  if (text.size() < lower_prefix.size()) return false;
  for (std::size_t i = 0; i < lower_prefix.size(); ++i)
    if (lower(text[i]) != lower_prefix[i]) return false;
  return true;
}

}  // namespace

std::optional<ScriptElementBreak> find_script_element_break(std::string_view text) {
  // Both sequences are tried at each "<", so the reported offset is the first break of either
  // kind.
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1))
    for (const auto sequence : kBreaks)
      if (starts_with_folded(text.substr(at), sequence)) return ScriptElementBreak{at, sequence};
  return std::nullopt;
}

std::string escape_for_data_element(std::string_view json) {
  std::string out;
  out.reserve(json.size());
  for (const char c : json) {
    // Replacing only "<" is enough, because both break sequences begin with it.
    if (c == '<')
      out += "\\u003c";
    else
      out += c;
  }
  return out;
}

}  // namespace build_tools
