// How deep a JSON text nests, found without recursing: the JSON reader and writer recurse once
// per level, so a hostile document must be refused before either of them sees it.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace kb {

inline constexpr std::size_t kMaxNesting = 64;

// The byte offset of the first "[" or "{" that opens a level beyond `limit`, if any. Brackets
// inside strings do not count; the text need not be valid JSON.
[[nodiscard]] std::optional<std::size_t> find_excess_nesting(std::string_view text,
                                                             std::size_t limit = kMaxNesting);

}  // namespace kb
