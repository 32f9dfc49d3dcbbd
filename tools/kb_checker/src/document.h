// Checks one knowledge-base file from its bytes: nesting depth first (before anything recurses),
// then JSON syntax, unique member names and the shipped form, then every check of run_checks.
#pragma once

#include <iosfwd>
#include <string_view>

#include "context.h"

namespace kb {

// The inventory compiled into this tool.
const Json& embedded_inventory();

// Prints every breach and the summary line to `out`; returns the exit status (0 or 1).
int check_document(std::string_view text, const Json& inventory, const Options& options,
                   std::ostream& out);

}  // namespace kb
