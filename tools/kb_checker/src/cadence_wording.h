// A beep row's cadence plays what its own title says: "cada N segundos/minutos" is one cycle of
// that length, "N pitidos por segundo" that many beeps a second, "continuo" no silence at all.
#pragma once

#include "context.h"

namespace kb {

void check_cadence_wording(Context& ctx);

}  // namespace kb
