// The media store and every picture field: references into the store resolve, and each picture
// (a file under the images folder or a WebP data URI) has the inventory's size and alpha.
#pragma once

#include "context.h"

namespace kb {

void check_media(Context& ctx);
void check_pictures(Context& ctx);

}  // namespace kb
