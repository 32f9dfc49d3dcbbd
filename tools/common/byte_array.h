// Writes bytes as the initialiser of a C++ unsigned char array (never a string literal, which
// compilers cap in length and which would need escaping).
#pragma once

#include <string>
#include <string_view>

namespace build_tools {

std::string byte_array(std::string_view name, std::string_view bytes);

}  // namespace build_tools

namespace build_tools {

// The text as a C++ string literal, quotes included.
std::string cpp_string(std::string_view text);

}  // namespace build_tools
