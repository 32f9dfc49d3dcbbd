// On the units whose batteries are a high-voltage bank, a step that names the bank, its breaker or
// the DC bus says who may handle them (the terminology's "said_with" term), in that step or in the
// row's first step, so no step reads as an invitation to the user.
#pragma once

#include "context.h"

namespace kb {

void check_qualified_staff(Context& ctx);

}  // namespace kb
