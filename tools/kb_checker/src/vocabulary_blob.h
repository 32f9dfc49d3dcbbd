// The knowledge base's vocabulary (src/data/vocabulary.json), compiled into the checker by
// embed_text.
#pragma once

#include <string_view>

namespace kb {

std::string_view vocabulary_json();

}  // namespace kb
