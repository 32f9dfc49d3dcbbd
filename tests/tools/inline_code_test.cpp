// The inline code of a document, found for its policy's hashes: the scripts that run, the
// event-handler attributes, and nothing from comments, data blocks or style text.
#include "inline_code.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_io.h"

namespace {

using asset_packer::csp_hash;
using asset_packer::find_inline_code;

TEST(InlineCode, FindsTheScriptsThatRunAndTheHandlers) {
  const std::string html =
      "<!DOCTYPE html><html><head><style>a::before{content:'<script>x</script>'}</style>"
      "<!-- <script>commented()</script> <b onclick=\"no()\"> -->"
      "<script id=\"data\" type=\"application/json\">{\"a\": 1}</script>"
      "<SCRIPT type='module'>one()</SCRIPT >"
      "<script src=\"/x.js\"></script>"
      "</head><body><button type=button ONCLICK=\"go('a')\" data-x='on'>"
      "<svg viewBox=\"0 0 1 1\"><path d=\"M0 0\"/></svg>"
      "<input onfocus=f() value=\"a > b\"><p>1 < 2</p>"
      "<script>\ntwo();\n</script></body></html>";
  const auto code = find_inline_code(html);
  EXPECT_EQ(code.scripts, (std::vector<std::string>{"one()", "\ntwo();\n"}));
  EXPECT_EQ(code.handlers, (std::vector<std::string>{"go('a')", "f()"}));
}

TEST(InlineCode, RefusesWhatItCannotHashFaithfully) {
  for (const char* html : {"<a onclick=\"say(&quot;x&quot;)\">", "<script>never ends"}) {
    SCOPED_TRACE(html);
    EXPECT_THROW(find_inline_code(html), build_tools::BuildError);
  }
}

TEST(InlineCode, HashesAsContentSecurityPolicyDoes) {
  // The example of the CSP recommendation.
  EXPECT_EQ(csp_hash("alert('Hello, world.');"),
            "'sha256-qznLcsROx4GACP2dm0UCKCzCG+HiZ1guq6ZZDob/Tng='");
  EXPECT_EQ(csp_hash(""), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
}

}  // namespace
