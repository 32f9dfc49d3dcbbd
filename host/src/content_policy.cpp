#include "content_policy.h"

namespace sai {
namespace {

// The origin's own script files (the knowledge base's families) and the document's inline code by
// its hashes.
std::string script_sources(const AssetEntry& document) {
  std::string out = "'self'";
  for (const auto hash : document.script_hashes) out += " " + std::string(hash);
  // Event-handler attributes match a hash only with this keyword; it admits no other code.
  if (!document.handler_hashes.empty()) out += " 'unsafe-hashes'";
  for (const auto hash : document.handler_hashes) out += " " + std::string(hash);
  return out;
}

}  // namespace

std::string content_security_policy(const AssetEntry& document) {
  return "default-src 'none'; script-src " + script_sources(document) +
         "; style-src 'self' 'unsafe-inline'; img-src 'self' data:; font-src 'self'; "
         "connect-src 'self'; "
         "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
}

}  // namespace sai
