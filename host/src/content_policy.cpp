#include "content_policy.h"

namespace sai {
namespace {

std::string script_sources(const AssetEntry& document) {
  if (document.script_hashes.empty() && document.handler_hashes.empty()) return "'none'";
  std::string out;
  for (const auto hash : document.script_hashes)
    out += (out.empty() ? "" : " ") + std::string(hash);
  // Event-handler attributes match a hash only with this keyword; it admits no other code.
  if (!document.handler_hashes.empty())
    out += (out.empty() ? "" : " ") + std::string("'unsafe-hashes'");
  for (const auto hash : document.handler_hashes) out += " " + std::string(hash);
  return out;
}

}  // namespace

std::string content_security_policy(const AssetEntry& document) {
  return "default-src 'none'; script-src " + script_sources(document) +
         "; style-src 'self' 'unsafe-inline'; img-src data:; font-src 'self'; connect-src 'self'; "
         "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
}

}  // namespace sai
