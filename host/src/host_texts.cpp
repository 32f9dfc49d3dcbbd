/*
 * Picks the host's own texts by language. It tries the page's language first, then each of the
 * user's locale names reduced to their language part. It falls back to the first table entry.
 */
#include "host_texts.h"

namespace sai {
namespace {

// The first entry is the fallback that host_texts returns, so Spanish must stay at index 0.
constexpr HostTexts kTexts[] = {
    {
        .language = "es",
        .not_responding = "La página no responde.",
        .not_responding_detail = "Puede esperar a que responda o volver a cargarla.",
        .wait = "Esperar",
        .reload = "Volver a cargar",
    },
    {
        .language = "en",
        .not_responding = "The page is not responding.",
        .not_responding_detail = "You can wait for it to respond or reload it.",
        .wait = "Wait",
        .reload = "Reload",
    },
    {
        .language = "pt",
        .not_responding = "A página não está a responder.",
        .not_responding_detail = "Pode esperar que responda ou voltar a carregá-la.",
        .wait = "Esperar",
        .reload = "Voltar a carregar",
    },
};

// "pt_BR.UTF-8", "pt-PT", "pt" -> "pt"; the "C" and "POSIX" locales name no language.
std::string_view language_of(std::string_view locale) {
  // With no separator, find_first_of gives npos and the whole name is kept. So "C" stays "C" and
  // matches no table entry.
  return locale.substr(0, locale.find_first_of("_-.@"));
}

}  // namespace

const HostTexts* host_texts_for(std::string_view language) {
  // A linear scan of the three entries; an exact, case-sensitive match is required.
  for (const auto& texts : kTexts)
    if (texts.language == language) return &texts;
  return nullptr;
}

const HostTexts& host_texts(std::optional<std::string_view> page_language,
                            std::span<const std::string_view> locale_names) {
  // A page language outside the table, such as "fr", falls through to the locales instead of
  // failing.
  if (page_language)
    if (const HostTexts* texts = host_texts_for(*page_language)) return *texts;
  // The locales are tried in the given order. For example, {"de_DE.UTF-8", "en_US.UTF-8"} gives
  // English, since "de" has no entry.
  for (const auto locale : locale_names)
    if (const HostTexts* texts = host_texts_for(language_of(locale))) return *texts;
  // An empty locale list, or one with no known language, ends here with Spanish.
  return kTexts[0];
}

}  // namespace sai
