// One condition, one decision: a code or id that several families share carries the same level
// and service flag in each, unless the inventory's level_differences says why a family differs.
#pragma once

#include "context.h"

namespace kb {

void check_shared_levels(Context& ctx);

}  // namespace kb
