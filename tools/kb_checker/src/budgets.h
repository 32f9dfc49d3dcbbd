// Severity and service budgets: per content group once its families are complete, and the
// totals (levels, service combinations, counts of lesser records) once every family is.
#pragma once

#include "context.h"

namespace kb {

void check_budgets(Context& ctx);

}  // namespace kb
