// The host's own texts speak the page's language, else the user's locale, else Spanish.
#include "host_texts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

namespace sai {
namespace {

// The page's language wins when it has texts. Otherwise the first locale whose language has texts
// is used, so "de_DE" and "de" are skipped for "en_US". "C" and "POSIX" give nothing, which falls
// back to Spanish, and an unsupported page language such as "fr" falls through to the locale.
TEST(HostTexts, FollowThePageThenTheLocaleThenSpanish) {
  const struct {
    std::optional<std::string_view> page;
    std::vector<std::string_view> locales;
    std::string_view language;
  } cases[] = {
      {"pt", {"en_GB.UTF-8", "en"}, "pt"},
      {"en", {}, "en"},
      {std::nullopt, {"pt_BR.UTF-8", "pt_BR", "pt", "C"}, "pt"},
      {std::nullopt, {"de_DE.UTF-8", "de", "en_US", "C"}, "en"},
      {std::nullopt, {"en-GB"}, "en"},
      {"fr", {"es_ES@euro"}, "es"},
      {std::nullopt, {"C", "POSIX"}, "es"},
      {std::nullopt, {}, "es"},
  };
  for (const auto& c : cases) {
    // The page language may be absent, so those rows are traced as "(none)".
    SCOPED_TRACE(c.page.value_or("(none)"));
    EXPECT_EQ(host_texts(c.page, c.locales).language, c.language);
  }
}

// Each supported language must have non-empty text for all four messages; an unsupported one
// yields null, not a fallback.
TEST(HostTexts, EveryLanguageHasEveryText) {
  for (const std::string_view language : {"es", "en", "pt"}) {
    const HostTexts* texts = host_texts_for(language);
    ASSERT_NE(texts, nullptr) << language;
    for (const auto text :
         {texts->not_responding, texts->not_responding_detail, texts->wait, texts->reload})
      EXPECT_FALSE(text.empty()) << language;
  }
  EXPECT_EQ(host_texts_for("de"), nullptr);
}

}  // namespace
}  // namespace sai
