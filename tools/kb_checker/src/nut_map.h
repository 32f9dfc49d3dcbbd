// The map from what a unit reports over NUT (status flags, alarm text, readings) to its family's
// rows: every family carries one, every row it names exists, and every standard status flag is
// either mapped or listed as knowingly left without a row.
#pragma once

#include "context.h"

namespace kb {

void check_nut_maps(Context& ctx);

}  // namespace kb
