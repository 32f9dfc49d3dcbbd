// One term per concept in each language: refuses the variants that the terminology file lists,
// in the knowledge base's texts and in the interface strings of their language.
#pragma once

#include "context.h"

namespace kb {

// Checks every text of the document (and of ctx.options.strings, when given) against
// ctx.options.terminology; does nothing without a terminology.
void check_terminology(Context& ctx);

// Where `variant` stands in `text` as a whole word (not inside a longer word; accented Latin
// letters count as letters), or npos.
std::size_t find_whole_word(std::string_view text, std::string_view variant);

}  // namespace kb
