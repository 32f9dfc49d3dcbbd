// Record-level checks: a record against its member layout (record_shape.h), a beep cadence,
// and a value that the inventory gives exactly.
#pragma once

#include <string>

#include "context.h"
#include "record_shape.h"

namespace kb {

bool check_kind(Report& report, const Json& value, FieldKind kind, const std::string& path);
// Members known, required ones present and of their kind, in stored order, translations
// complete; returns how the translations are laid out.
Layout check_record(Report& report, const Json& rec, const RecordShape& shape,
                    const std::string& path);
bool check_cadence(Report& report, const Json& cadence, const std::string& path);
void check_exact(Report& report, const Json& actual, const Json& expected, const std::string& path);
void check_field(Report& report, const Json& record, const std::string& key, const Json& expected,
                 const std::string& path);

}  // namespace kb
