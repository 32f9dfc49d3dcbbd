// The shipped inventory (inventory.json), compiled into the checker by embed_text.
#pragma once

#include <string_view>

namespace kb {

std::string_view inventory_json();

}  // namespace kb
