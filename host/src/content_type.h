// Media type of a served file: by the key's extension, else guessed from its first bytes.
#pragma once

#include <span>
#include <string_view>

namespace sai {

std::string_view content_type_for(std::string_view key, std::span<const unsigned char> bytes);

}  // namespace sai
