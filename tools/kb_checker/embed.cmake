# Writes the inventory JSON into a C++ byte array (never a string literal).
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}" "// Generated from inventory.json by embed.cmake.\n#include <cstddef>\nnamespace kb {\nextern const unsigned char kInventory[] = {\n${bytes}\n};\nextern const std::size_t kInventorySize = ${size};\n}  // namespace kb\n")
