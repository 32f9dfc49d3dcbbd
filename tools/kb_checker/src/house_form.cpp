/*
 * Wording rules from the terminology file are applied to every text in the document.
 * check_house_forms turns each term into one Form per language listed under its "alone" object:
 * the concept, the house form taken from the term's member of that language, and the alone words.
 * It groups these by language and hands them to walk. walk descends through the whole document
 * from "$" as Spanish, working out each string's language from its member names. For every string
 * not listed as exempt, check_text finds each whole-word use of an alone word and reports it
 * unless house_covers finds an occurrence of the house form spanning it.
 */
#include "house_form.h"

#include <cctype>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "json_path.h"
#include "terminology.h"
#include "text_util.h"

namespace kb {
namespace {

// One term in one language; `house` is empty when the term has no member for that language.
struct Form {
  std::string what;                // the term's concept, for the message
  std::string house;               // "servicio técnico de Orvane"
  std::vector<std::string> alone;  // "servicio técnico"
};

// The house form may open a sentence: its first letter in either case.
bool house_covers(std::string_view text, std::size_t at, std::size_t len,
                  const std::string& house) {
  // With no house form nothing can cover, so every use of an alone word in that language is
  // reported.
  if (house.empty()) return false;
  // Scans occurrence after occurrence of the house form, matching its first byte in either case
  // and the rest exactly. Under the default C locale only ASCII letters fold. It answers true as
  // soon as one occurrence spans the range [at, at + len).
  for (std::size_t from = 0; from < text.size();) {
    std::size_t hit = std::string_view::npos;
    for (std::size_t i = from; i + house.size() <= text.size(); ++i) {
      const bool first = std::tolower(static_cast<unsigned char>(text[i])) ==
                         std::tolower(static_cast<unsigned char>(house[0]));
      if (first && text.substr(i + 1, house.size() - 1) == std::string_view(house).substr(1)) {
        hit = i;
        break;
      }
    }
    // No further occurrence means this use of the word stands alone.
    if (hit == std::string_view::npos) return false;
    if (hit <= at && at + len <= hit + house.size()) return true;
    // Advancing by one rather than by the form's length also tries overlapping occurrences.
    from = hit + 1;
  }
  return false;
}

// The order matters: a key with an "_en" or "_pt" sibling is the Spanish original, whatever it
// inherits. "items_en" switches to English. A plain key inside an English object stays English.
std::string language_of(const Json& object, const std::string& key, const std::string& inherited) {
  if (object.contains(key + "_en") || object.contains(key + "_pt")) return "es";
  if (ends_with(key, "_en")) return "en";
  if (ends_with(key, "_pt")) return "pt";
  return inherited;
}

// Only a string equal to a whole exempt entry is skipped, not one that merely contains it.
bool exempt(const Json& terms, const std::string& text) {
  if (!terms.contains("exempt") || !terms["exempt"].is_array()) return false;
  for (const auto& e : terms["exempt"])
    if (e.is_string() && e.get<std::string>() == text) return true;
  return false;
}

// `at` is relative to the remaining substring, so `from + at` is its position in the full text.
// `from` then moves past the match so each later use is reported on its own.
void check_text(Context& ctx, const Form& form, const std::string& text, const std::string& path) {
  for (const auto& alone : form.alone) {
    std::size_t from = 0;
    while (from < text.size()) {
      const std::size_t at = find_whole_word(std::string_view(text).substr(from), alone);
      if (at == std::string_view::npos) break;
      ctx.report.expect(
          house_covers(text, from + at, alone.size(), form.house), path,
          dq(form.house) + " (" + form.what + ")" + ", found " + dq(alone) + " on its own");
      from += at + alone.size();
    }
  }
}

using Forms = std::map<std::string, std::vector<Form>>;  // by language

void walk(Context& ctx, const Forms& forms, const Json& node, const std::string& lang,
          const std::string& path) {
  if (node.is_string()) {
    const auto it = forms.find(lang);
    // Strings in a language that no term lists are not checked.
    if (it == forms.end() || exempt(*ctx.options.terminology, node.get<std::string>())) return;
    for (const Form& form : it->second) check_text(ctx, form, node.get<std::string>(), path);
  } else if (node.is_array()) {
    for (std::size_t i = 0; i < node.size(); ++i)
      walk(ctx, forms, node[i], lang, index_path(path, i));
  } else if (node.is_object()) {
    for (const auto& [key, value] : node.items())
      walk(ctx, forms, value, language_of(node, key, lang), member_path(path, key));
  }
}

}  // namespace

void check_house_forms(Context& ctx) {
  const Json* terms = ctx.options.terminology;
  // Without a terminology object holding a "terms" array there is nothing to enforce.
  if (!terms || !terms->is_object() || !terms->contains("terms") || !(*terms)["terms"].is_array())
    return;
  Forms forms;
  for (const auto& term : (*terms)["terms"]) {
    if (!term.is_object() || !term.contains("alone") || !term["alone"].is_object()) continue;
    for (const auto& [lang, list] : term["alone"].items()) {
      // A missing concept or house form becomes an empty string; non-string entries of an alone
      // list are dropped below.
      Form form{term.value("concept", std::string()), term.value(lang, std::string()), {}};
      for (const auto& a : list)
        if (a.is_string()) form.alone.push_back(a.get<std::string>());
      forms[lang].push_back(form);
    }
  }
  // The root starts as Spanish; only member names switch the language further down.
  if (!forms.empty()) walk(ctx, forms, ctx.doc, "es", "$");
}

}  // namespace kb
