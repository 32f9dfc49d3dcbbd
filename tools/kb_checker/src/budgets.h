// Severity and service budgets: the totals (rows, levels and service per table, service
// combinations over every table, counts of lesser records) once every family is complete.
#pragma once

#include "context.h"

namespace kb {

void check_budgets(Context& ctx);

}  // namespace kb
