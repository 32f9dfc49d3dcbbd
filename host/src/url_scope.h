// The opener's URL scope: patterns where "*" stands for any run of characters (and nothing else
// is special); a URL is allowed when its normalised form matches one pattern whole. URLs are
// parsed before they are matched, so the scope check and the system see the same string.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "result.h"

namespace sai {

bool glob_match(std::string_view pattern, std::string_view text);
bool url_in_scope(std::string_view url, std::span<const std::string_view> patterns);

// The URL parsed strictly and written back in its normalised form (lower-case scheme, dot
// segments and default ports removed, %-escapes kept). Refused: anything that is not an absolute
// URL, any control character, NUL or space, and http(s) without a valid host name.
Result<std::string> normalise_url(std::string_view url);

}  // namespace sai
