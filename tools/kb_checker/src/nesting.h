// The knowledge base's nesting bound; the rule itself is shared with the host's bridge
// (tools/common/json_nesting.h).
#pragma once

#include <cstddef>

#include "json_nesting.h"

namespace kb {

inline constexpr std::size_t kMaxNesting = 64;

using json_nesting::find_excess_nesting;

}  // namespace kb
