// Quick guides of families and models: the inventory's step titles, 2 to 7 items a step, and
// items that are texts or objects alike in the three language lists.
#pragma once

#include <string>

#include "context.h"

namespace kb {

// `per_language_allowed`: the one family whose object items are written once per language.
void check_guide(Context& ctx, const Json& guide, const Json& titles, bool per_language_allowed,
                 const std::string& owner, const std::string& path);

}  // namespace kb
