/*
 * Walks a JSON value recursively and applies one set of text rules to each string it reaches,
 * reporting every breach under that string's JSON path. check_texts descends through objects and
 * arrays, extending the path with member and index steps; check_text holds the rules. Keys,
 * numbers, booleans and nulls are never checked.
 */
#include "text_format.h"

#include <algorithm>
#include <regex>
#include <string_view>

#include "json_path.h"
#include "text_util.h"

namespace kb {
namespace {

bool is_blank_byte(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// U+00A0 and the other Unicode blanks a pasted text tends to bring along.
bool has_unicode_blank_edge(std::string_view s) {
  static const std::string_view blanks[] = {"\xC2\xA0", "\xE2\x80\x89", "\xE2\x80\xAF",
                                            "\xE3\x80\x80", "\xE2\x80\x8B"};
  for (auto b : blanks)
    if (s.substr(0, b.size()) == b || ends_with(s, b)) return true;
  return false;
}

void check_text(Report& report, const std::string& s, const std::string& path) {
  // An empty text is reported once and skips the other rules, which read front() and back().
  if (!report.expect(!s.empty(), path, "a non-empty text")) return;
  report.expect(!is_blank_byte(s.front()) && !is_blank_byte(s.back()) && !has_unicode_blank_edge(s),
                path, "no leading or trailing blanks in " + dq(s));
  report.expect(s.find('<') == std::string::npos, path, "plain text without \"<\" in " + dq(s));
  // Any byte below 0x20 counts, tabs and newlines included; bytes of multibyte UTF-8 characters
  // are all 0x80 or above, so they pass.
  const bool control =
      std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
  report.expect(!control, path, "one line of text without control characters or line breaks");
  // Matches decimal, hexadecimal and named entities that end in a semicolon, such as "&#123;" or
  // "&amp;"; a lone "&" passes.
  static const std::regex entity("&(#[0-9]+|#x[0-9A-Fa-f]+|[A-Za-z][A-Za-z0-9]*);");
  report.expect(!std::regex_search(s, entity), path, "no character entities in " + dq(s));
}

}  // namespace

void check_texts(Context& ctx, const Json& value, const std::string& path) {
  if (value.is_object()) {
    for (const auto& [key, child] : value.items()) check_texts(ctx, child, member_path(path, key));
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i) check_texts(ctx, value[i], index_path(path, i));
  } else if (value.is_string()) {
    check_text(ctx.report, value.get_ref<const std::string&>(), path);
  }
}

}  // namespace kb
