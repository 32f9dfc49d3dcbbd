// Page-supplied text (command names, URLs, paths) quoted for a reply message. Replies leave the
// host as C strings, so a NUL or a control character would cut or garble the message: they are
// written as JSON escapes instead.
#pragma once

#include <string>
#include <string_view>

namespace sai {

// `text` between double quotes, with '"', '\\' and every byte below 0x20 or equal to 0x7f escaped.
std::string quote_text(std::string_view text);

}  // namespace sai
