/*
 * Renders bytes as C++ source text, either as the initialiser of a 16-byte-aligned constexpr array
 * or as a quoted string literal with escapes.
 */
#include "byte_array.h"

namespace build_tools {

std::string byte_array(std::string_view name, std::string_view bytes) {
  std::string out = "alignas(16) constexpr unsigned char " + std::string(name) + "[] = {";
  out.reserve(out.size() + bytes.size() * 4 + bytes.size() / 16 + 8);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // A new line starts every 24 values; every value, the last one included, is followed by a
    // comma.
    if (i % 24 == 0) out += "\n  ";
    out += std::to_string(static_cast<unsigned char>(bytes[i]));
    out += ',';
  }
  out += "\n};\n";
  return out;
}

}  // namespace build_tools

namespace build_tools {

std::string cpp_string(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      // Octal keeps the next character from being read as part of the escape.
      out += '\\';
      // Exactly three digits are written, from the top, middle and low bits, e.g. a newline (10)
      // becomes \012.
      out += static_cast<char>('0' + (c >> 6));
      out += static_cast<char>('0' + (c >> 3 & 7));
      out += static_cast<char>('0' + (c & 7));
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace build_tools
