/*
 * Counts the words in each row title of every family's diagnosable tables and reports any title
 * outside two to eight words. check_title_length walks familias_fallos, the tables listed here and
 * their object rows. check_row tests each of the three title fields that is present as a string.
 * words_in splits on single spaces and counts only the tokens that is_word accepts. Missing or
 * mistyped members are skipped, not reported.
 */
#include "title_length.h"

#include <cctype>
#include <cstddef>
#include <string>

#include "json_path.h"

namespace kb {
namespace {

constexpr std::size_t kMinWords = 2;
constexpr std::size_t kMaxWords = 8;

// Only these tables are checked; a table not listed here is never checked, whatever it holds.
constexpr const char* kTables[] = {"codigos_error", "codigos_alerta", "patrones_led",
                                   "patrones_pitido", "escenarios_combinados"};

// A blank-separated token is a word when it holds a letter or digit; separators such as "—",
// "·" or "/" are not. 0xC3 leads the Latin-1 letters (á, ç, õ, à...), so "à" counts as a word.
bool is_word(const std::string& token) {
  for (const char c : token) {
    const auto b = static_cast<unsigned char>(c);
    if (std::isalnum(b) || b == 0xC3) return true;
  }
  return false;
}

std::size_t words_in(const std::string& text) {
  std::size_t n = 0;
  std::string token;
  // The appended space flushes the last token. For "Fallo — bomba" the tokens are "Fallo", "—" and
  // "bomba", so n is 2. Tabs do not separate words, and repeated spaces give empty tokens that
  // is_word rejects.
  for (const char c : text + ' ') {
    if (c == ' ') {
      if (is_word(token)) ++n;
      token.clear();
    } else {
      token += c;
    }
  }
  return n;
}

void check_row(Context& ctx, const Json& row, const std::string& path) {
  for (const char* field : {"titulo", "titulo_en", "titulo_pt"}) {
    if (!row.contains(field) || !row[field].is_string()) continue;
    const std::size_t n = words_in(row[field].get<std::string>());
    ctx.report.expect(n >= kMinWords && n <= kMaxWords, member_path(path, field),
                      "a title of " + std::to_string(kMinWords) + " to " +
                          std::to_string(kMaxWords) + " words, found " + std::to_string(n));
  }
}

}  // namespace

void check_title_length(Context& ctx) {
  if (!ctx.doc.contains("familias_fallos") || !ctx.doc["familias_fallos"].is_object()) return;
  for (const auto& [fid, fam] : ctx.doc["familias_fallos"].items()) {
    if (!fam.is_object()) continue;
    const std::string family = member_path("$.familias_fallos", fid);
    for (const char* table : kTables) {
      if (!fam.contains(table) || !fam[table].is_array()) continue;
      const Json& rows = fam[table];
      for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].is_object()) check_row(ctx, rows[i], index_path(member_path(family, table), i));
    }
  }
}

}  // namespace kb
