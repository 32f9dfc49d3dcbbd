// The Content-Security-Policy of the page's documents: everything from the application's own
// origin and nothing from the network; inline script only where its build-time hash is listed,
// inline style (the page styles elements in place), pictures from the origin or as data: URIs,
// fonts from the origin. Delivered both with the scheme's responses and as the web view's default
// policy, which also covers a document handed over without a response.
#pragma once

#include <string>

#include "asset_table.h"

namespace sai {

std::string content_security_policy(const AssetEntry& document);

}  // namespace sai
