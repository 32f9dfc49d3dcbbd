/*
 * Checks knowledge-base text and UI strings for words the terminology refuses. walk descends the
 * document from "$" with Spanish as the language, uses language_of to set each member's language,
 * and passes each string to check_text. check_text reports every refused variant for that language
 * found as a whole word, unless the whole string is listed as exempt. check_strings does the same
 * for the UI string table, after skipping exempt keys and stripping tags. find_whole_word, also
 * used by other checks, accepts a match only when no letter or digit touches either end, and it
 * decodes UTF-8 so that accented letters count as letters.
 */
#include "terminology.h"

#include <string>
#include <string_view>

#include "json_path.h"
#include "text_util.h"

namespace kb {
namespace {

// The code point that starts at `at` (a lead byte), or 0 when the bytes are not UTF-8.
char32_t decode_at(std::string_view s, std::size_t at) {
  const auto b = static_cast<unsigned char>(s[at]);
  if (b < 0x80) return b;
  // Sequence length comes from the lead byte, e.g. 0xC3 gives 2; a continuation byte (0x80 to
  // 0xBF) gives 0, as does a sequence cut off by the end of the string.
  const std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
  if (len == 0 || at + len > s.size()) return 0;
  // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three and 0x07 for
  // four.
  char32_t cp = b & (0x3F >> (len - 1));
  for (std::size_t i = 1; i < len; ++i)
    cp = (cp << 6) | (static_cast<unsigned char>(s[at + i]) & 0x3F);
  return cp;
}

bool is_letter(char32_t c) {
  // Digits count as letters, so "A1" does not match inside "A12".
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // Latin-1 Supplement and Latin Extended-A/B letters, without the multiplication and division
  // signs.
  return c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7;
}

bool letter_before(std::string_view s, std::size_t at) {
  if (at == 0) return false;
  // Steps back over continuation bytes to the lead byte of the preceding character, e.g. the first
  // byte of a two-byte "é".
  std::size_t lead = at - 1;
  while (lead > 0 && (static_cast<unsigned char>(s[lead]) & 0xC0) == 0x80) --lead;
  return is_letter(decode_at(s, lead));
}

bool letter_after(std::string_view s, std::size_t at) {
  return at < s.size() && is_letter(decode_at(s, at));
}

// The words of a UI string outside its tags.
std::string without_tags(std::string_view s) {
  std::string out;
  bool in_tag = false;
  // Characters from '<' through '>' are dropped, and so is everything after an unclosed '<'.
  for (char c : s) {
    if (c == '<') in_tag = true;
    if (!in_tag) out += c;
    if (c == '>') in_tag = false;
  }
  return out;
}

void check_text(Context& ctx, const std::string& text, const std::string& lang,
                const std::string& path) {
  const Json& terms = *ctx.options.terminology;
  if (terms.contains("exempt") && terms["exempt"].is_array()) {
    // Only an exact match with the whole string exempts it.
    for (const auto& e : terms["exempt"])
      if (e.is_string() && e.get<std::string>() == text) return;
  }
  for (const auto& term : terms["terms"]) {
    // Terms with no refused list for this language are skipped.
    if (!term.is_object() || !term.contains("refuse") || !term["refuse"].contains(lang)) continue;
    for (const auto& variant : term["refuse"][lang]) {
      if (!variant.is_string()) continue;
      const std::string v = variant.get<std::string>();
      // Every variant yields one check, pass or fail, so the check count grows with strings times
      // variants.
      const bool ok = find_whole_word(text, v) == std::string_view::npos;
      ctx.report.expect(ok, path,
                        dq(term.value(lang, std::string())) + " (" +
                            term.value("concept", std::string()) + "), found " + dq(v));
    }
  }
}

// A member's language: its suffix's; a base member beside its own translations is Spanish (the
// trilingual guide objects sit in the English and Portuguese lists too); else its parent's.
std::string language_of(const Json& object, const std::string& key, const std::string& inherited) {
  // Tested first, so a "titulo" beside a "titulo_en" is Spanish even inside an English list.
  if (object.contains(key + "_en") || object.contains(key + "_pt")) return "es";
  if (ends_with(key, "_en")) return "en";
  if (ends_with(key, "_pt")) return "pt";
  if (ends_with(key, "_es")) return "es";
  return inherited;
}

void walk(Context& ctx, const Json& node, const std::string& lang, const std::string& path) {
  if (node.is_string()) {
    check_text(ctx, node.get<std::string>(), lang, path);
  } else if (node.is_array()) {
    for (std::size_t i = 0; i < node.size(); ++i) walk(ctx, node[i], lang, index_path(path, i));
  } else if (node.is_object()) {
    for (const auto& [key, value] : node.items())
      walk(ctx, value, language_of(node, key, lang), member_path(path, key));
  }
}

void check_strings(Context& ctx, const Json& strings) {
  const Json& terms = *ctx.options.terminology;
  for (const auto& [key, entry] : strings.items()) {
    bool exempt = false;
    if (terms.contains("exempt_keys") && terms["exempt_keys"].is_array()) {
      for (const auto& k : terms["exempt_keys"])
        exempt = exempt || (k.is_string() && k.get<std::string>() == key);
    }
    if (exempt || !entry.is_object()) continue;
    for (const auto& [lang, text] : entry.items()) {
      if (text.is_string())
        check_text(ctx, without_tags(text.get<std::string>()), lang,
                   member_path(member_path("I18N", key), lang));
    }
  }
}

}  // namespace

std::size_t find_whole_word(std::string_view text, std::string_view variant) {
  // An empty variant never matches.
  if (variant.empty()) return std::string_view::npos;
  for (std::size_t at = text.find(variant); at != std::string_view::npos;
       at = text.find(variant, at + 1)) {
    if (!letter_before(text, at) && !letter_after(text, at + variant.size())) return at;
  }
  return std::string_view::npos;
}

void check_terminology(Context& ctx) {
  const Json* terms = ctx.options.terminology;
  // Without a terminology nothing is checked and no breach is recorded.
  if (!terms) return;
  if (!ctx.report.expect(
          terms->is_object() && terms->contains("terms") && (*terms)["terms"].is_array(),
          "terminology", "an object with a \"terms\" list"))
    return;
  walk(ctx, ctx.doc, "es", "$");
  if (ctx.options.strings && ctx.options.strings->is_object())
    check_strings(ctx, *ctx.options.strings);
}

}  // namespace kb
