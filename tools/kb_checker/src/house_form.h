// A concept named one way even where a shorter wording would read: the words the terminology file
// lists as a term's "alone" stand only inside its house form ("servicio técnico" only within
// "servicio técnico de Orvane", "gerador" only within "grupo gerador").
#pragma once

#include "context.h"

namespace kb {

void check_house_forms(Context& ctx);

}  // namespace kb
