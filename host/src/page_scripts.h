// The scripts the shell injects into the main window's pages (sources in host/src/scripts/,
// embedded at build time).
#pragma once

#include <string_view>

namespace sai {

std::string_view page_api_script();       // defines window.saiHost with invoke() and app queries
std::string_view bridge_relay_script();   // isolated world: forwards saiHost calls to the host
std::string_view opener_api_script();     // adds the opener operations to window.saiHost
std::string_view link_click_script();     // sends external links to the system's handler
std::string_view page_api_seal_script();  // freezes window.saiHost once the plug-ins added theirs
std::string_view page_language_script();  // isolated world: tells the host the page's language

}  // namespace sai
