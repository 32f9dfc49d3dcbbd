// A diagnosable row's title names the fault as a technician would, in two to eight words in each
// language: longer ones wrap in the step-3 list and the result heading.
#pragma once

#include "context.h"

namespace kb {

void check_title_length(Context& ctx);

}  // namespace kb
