// Checks a knowledge-base document against its format and against the shipped inventory (ids,
// keys, counts, texts that must stand exactly, pictures, severity budgets). Every breach goes to
// the report with its JSON path; the areas are run in a fixed order so the output is stable.
#pragma once

#include "context.h"

namespace kb {

void run_checks(const Json& doc, const Json& inventory, const Options& options, Report& report);

}  // namespace kb
