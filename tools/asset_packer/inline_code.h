// The code a document runs inline, found at build time so that its Content-Security-Policy can
// allow exactly that code by hash and no other inline script. Only what the page build writes
// needs reading: script and style elements, comments, and event-handler attributes on tags.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace asset_packer {

struct InlineCode {
  std::vector<std::string> scripts;   // bodies of script elements that run (no src, a JS type)
  std::vector<std::string> handlers;  // values of on... attributes
};

// Throws build_tools::BuildError for a handler whose value holds a character reference ("&"):
// its hash would have to be taken over the decoded text.
InlineCode find_inline_code(std::string_view html);

// The CSP source expression that allows exactly `code`: "'sha256-<Base64 of its SHA-256>'".
std::string csp_hash(std::string_view code);

}  // namespace asset_packer
