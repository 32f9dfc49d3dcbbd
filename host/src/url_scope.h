// The opener's URL scope: patterns where "*" stands for any run of characters (and nothing else
// is special); a URL is allowed when it matches one pattern whole.
#pragma once

#include <span>
#include <string_view>

namespace sai {

bool glob_match(std::string_view pattern, std::string_view text);
bool url_in_scope(std::string_view url, std::span<const std::string_view> patterns);

}  // namespace sai
