// The documents' policy allows the application's own origin and the inline code the build
// hashed, nothing from the network; the built page carries the hashes of what it runs.
#include "content_policy.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "asset_store.h"

namespace sai {
namespace {

// Three entries: no hashes, script hashes only, and script plus handler hashes. script-src must
// list the own origin and then each hash in order, with handler hashes after 'unsafe-hashes';
// every policy must also carry the fixed directives.
TEST(ContentPolicy, AllowsOnlyHashedInlineCodeAndTheOwnOrigin) {
  constexpr std::string_view scripts[] = {"'sha256-AAA='", "'sha256-BBB='"};
  constexpr std::string_view handlers[] = {"'sha256-CCC='"};
  const struct {
    AssetEntry entry;
    std::string script_src;
  } cases[] = {
      {{"/index.html", nullptr, 0, 0}, "script-src 'self';"},
      {{"/index.html", nullptr, 0, 0, scripts}, "script-src 'self' 'sha256-AAA=' 'sha256-BBB=';"},
      {{"/index.html", nullptr, 0, 0, scripts, handlers},
       "script-src 'self' 'sha256-AAA=' 'sha256-BBB=' 'unsafe-hashes' 'sha256-CCC=';"},
  };
  for (const auto& c : cases) {
    const std::string policy = content_security_policy(c.entry);
    SCOPED_TRACE(policy);
    EXPECT_NE(policy.find(c.script_src), std::string::npos);
    // rfind from position 0 can only match at the very start, so this checks that the policy
    // begins with default-src 'none' rather than merely containing it.
    EXPECT_EQ(policy.rfind("default-src 'none'; ", 0), 0u);
    for (const char* directive :
         {"style-src 'self' 'unsafe-inline';", "img-src 'self' data:;", "font-src 'self';",
          "connect-src 'self';", "base-uri 'none';", "form-action 'none';"})
      EXPECT_NE(policy.find(directive), std::string::npos) << directive;
    // No hash may follow 'unsafe-inline', and script-src never opens with it; styles are the only
    // place 'unsafe-inline' may appear.
    EXPECT_EQ(policy.find("'unsafe-inline' 'sha"), std::string::npos);
    EXPECT_EQ(policy.find("script-src 'unsafe-inline'"), std::string::npos);
    // No "http" and no wildcard anywhere, so no other origin can be named.
    EXPECT_EQ(policy.find("http"), std::string::npos);
    EXPECT_EQ(policy.find('*'), std::string::npos);
  }
}

// The embedded page must carry exactly the policy built from its table entry, including its first
// script hash, while a font is served with an empty policy.
TEST(ContentPolicy, TheEmbeddedPageIsServedWithItsScriptHashes) {
  const AssetStore store(embedded_asset_table());
  const auto page = store.serve("/index.html");
  ASSERT_TRUE(page) << page.error().message;
  const AssetEntry* entry = store.find("/index.html");
  ASSERT_NE(entry, nullptr);
  ASSERT_FALSE(entry->script_hashes.empty());
  // Comparing with content_security_policy(*entry) ties what serve() attaches to the builder
  // checked above.
  EXPECT_EQ(page.value().content_security_policy, content_security_policy(*entry));
  EXPECT_NE(page.value().content_security_policy.find(entry->script_hashes.front()),
            std::string::npos);
  const auto font = store.serve("/fonts/manrope-latin-400-normal.woff2");
  ASSERT_TRUE(font);
  EXPECT_TRUE(font.value().content_security_policy.empty());
}

}  // namespace
}  // namespace sai
