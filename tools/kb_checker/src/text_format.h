// Every text of the document is one plain line: not empty, no blanks at either end, no "<",
// no control characters, no character entities. The page shows texts as they are stored.
#pragma once

#include <string>

#include "context.h"

namespace kb {

void check_texts(Context& ctx, const Json& value, const std::string& path);

}  // namespace kb
