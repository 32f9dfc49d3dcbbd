// The content of each family: its tables and rows (keys, levels, causes and solutions, the
// members and values the inventory places on some rows only), its quick guide, and the telling
// rows that must stand exactly.
#pragma once

#include <string>

#include "context.h"

namespace kb {

void check_tables(Context& ctx, const Json& spec, const Json& fam, const std::string& path);
void check_telling_rows(Context& ctx);

}  // namespace kb
