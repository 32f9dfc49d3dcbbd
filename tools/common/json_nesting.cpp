/*
 * Tracks bracket depth in one linear pass, remembering only whether it is inside a string and
 * whether the previous character was a backslash.
 */
#include "json_nesting.h"

namespace json_nesting {

std::optional<std::size_t> find_excess_nesting(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      // Inside a string a backslash consumes the next character, so an escaped quote does not end
      // the string.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::nullopt;
}

}  // namespace json_nesting
