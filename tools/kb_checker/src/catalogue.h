// The catalogue: the root's members and comments, technologies, models (with their own guides),
// family records and their catalogue fields, and the installer notes of every owner.
#pragma once

#include <string>
#include <vector>

#include "context.h"

namespace kb {

void check_root(Context& ctx);
void check_technologies(Context& ctx);
void check_models(Context& ctx);
// Each family's catalogue fields, notes and then its content tables.
void check_families(Context& ctx);
void check_member_order(Report& report, const Json& record, const std::vector<std::string>& order,
                        const std::string& path, const std::string& what);

}  // namespace kb
