// The matcher's catalogue, extracted from the knowledge base at build time (nut_catalogue).
#pragma once

#include <string_view>

namespace sai {

std::string_view nut_catalogue_json();

}  // namespace sai
