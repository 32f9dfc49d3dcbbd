// How deep a JSON text nests, found without recursing: JSON readers and writers recurse once per
// level, so a hostile text must be refused before either sees it. The host's bridge and the
// knowledge-base checker both bound their input with this one rule.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace json_nesting {

// The byte offset of the first "[" or "{" that opens a level beyond `limit`, if any. Brackets
// inside strings do not count, and a closing bracket with nothing open does not lower the
// depth (so "]]][[[..." is measured as the nesting it opens); the text need not be valid JSON.
[[nodiscard]] std::optional<std::size_t> find_excess_nesting(std::string_view text,
                                                             std::size_t limit);

}  // namespace json_nesting
