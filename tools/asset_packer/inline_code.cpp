/*
 * Scans an HTML document once, left to right, for the code it runs inline. Comments are skipped
 * whole and each tag is read by read_tag, which collects the values of event-handler attributes.
 * For script and style elements, the raw text up to the closing tag is stepped over, so
 * markup-like text inside is never read as tags. Script bodies that runs_as_script accepts are
 * kept byte for byte, and csp_hash turns any such text into a CSP source expression. Name matching
 * folds ASCII case throughout.
 */
#include "inline_code.h"

#include <glib.h>

#include <cctype>
#include <map>

#include "build_io.h"

namespace asset_packer {
namespace {

using build_tools::BuildError;

bool starts_with_folded(std::string_view text, std::size_t at, std::string_view lower_prefix) {
  // Callers pass an `at` that lies inside the text; a prefix that would run past the end cannot
  // match.
  if (text.size() - at < lower_prefix.size()) return false;
  for (std::size_t i = 0; i < lower_prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != lower_prefix[i]) return false;
  return true;
}

std::string folded(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The multimap keeps every occurrence of a repeated attribute, so each duplicate handler is
// collected and hashed.
struct Tag {
  std::string name;                                    // lower case
  std::multimap<std::string, std::string> attributes;  // names in lower case
  std::size_t end;                                     // just past ">"
};

// Reads the tag that starts at `at` ("<" then a letter), its attributes unquoted.
Tag read_tag(std::string_view html, std::size_t at) {
  Tag tag;
  std::size_t i = at + 1;
  while (i < html.size() && !is_space(html[i]) && html[i] != '>' && html[i] != '/') ++i;
  // The name ends at whitespace, ">" or "/", so "<br/>" gives "br" and "<SCRIPT>" gives "script".
  tag.name = folded(html.substr(at + 1, i - at - 1));
  while (i < html.size() && html[i] != '>') {
    // Whitespace and "/" between attributes, as in a self-closing "/>", are skipped one character
    // at a time.
    if (is_space(html[i]) || html[i] == '/') {
      ++i;
      continue;
    }
    const std::size_t name_start = i;
    while (i < html.size() && !is_space(html[i]) && html[i] != '=' && html[i] != '>') ++i;
    const std::string name = folded(html.substr(name_start, i - name_start));
    while (i < html.size() && is_space(html[i])) ++i;
    std::string value;
    // An attribute without "=" keeps an empty value, e.g. "defer" is stored as defer -> "".
    if (i < html.size() && html[i] == '=') {
      ++i;
      while (i < html.size() && is_space(html[i])) ++i;
      if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
        // A quoted value ends only at the same quote character, so it may hold ">", spaces or the
        // other quote, e.g. onclick='say("hi")'.
        const std::size_t close = html.find(html[i], i + 1);
        if (close == std::string_view::npos) throw BuildError("a document has an unclosed quote");
        value = std::string(html.substr(i + 1, close - i - 1));
        i = close + 1;
      } else {
        const std::size_t value_start = i;
        while (i < html.size() && !is_space(html[i]) && html[i] != '>') ++i;
        value = std::string(html.substr(value_start, i - value_start));
      }
    }
    tag.attributes.emplace(name, std::move(value));
  }
  // If the document ends before ">", end is the document's size, so the caller's next find returns
  // npos.
  tag.end = i < html.size() ? i + 1 : html.size();
  return tag;
}

bool runs_as_script(const Tag& tag) {
  // With a src attribute the browser runs the fetched file rather than the element's body, so
  // nothing is hashed.
  if (tag.attributes.count("src")) return false;
  const auto type = tag.attributes.find("type");
  // A missing or empty type means classic JavaScript; any other type, such as a JSON data block,
  // does not execute and needs no hash.
  if (type == tag.attributes.end()) return true;
  const std::string kind = folded(type->second);
  return kind.empty() || kind == "module" || kind == "text/javascript" ||
         kind == "application/javascript";
}

// The end of a raw-text element's content (script or style): its closing tag, in any case.
std::size_t raw_text_end(std::string_view html, std::size_t from, std::string_view closing) {
  // Every "<" from `from` is tried against the prefix without its ">", so "</SCRIPT>" and
  // "</script >" both end the element.
  for (std::size_t at = html.find('<', from); at != std::string_view::npos;
       at = html.find('<', at + 1))
    if (starts_with_folded(html, at, closing)) return at;
  // closing.substr(2) drops the "</" so the message names only the element.
  throw BuildError("a document has a " + std::string(closing.substr(2)) + " element with no end");
}

}  // namespace

InlineCode find_inline_code(std::string_view html) {
  InlineCode code;
  std::size_t at = html.find('<');
  while (at != std::string_view::npos) {
    // Tags inside a comment are never read; a comment with no "-->" ends the scan.
    if (starts_with_folded(html, at, "<!--")) {
      const std::size_t close = html.find("-->", at + 4);
      at = close == std::string_view::npos ? close : html.find('<', close + 3);
      continue;
    }
    // A "<" not followed by a letter, as in "< 3", "</div>" or "<!DOCTYPE", opens no start tag and
    // carries no attributes to inspect.
    if (at + 1 >= html.size() || !std::isalpha(static_cast<unsigned char>(html[at + 1]))) {
      at = html.find('<', at + 1);
      continue;
    }
    const Tag tag = read_tag(html, at);
    for (const auto& [name, value] : tag.attributes) {
      // Only names longer than "on" itself, e.g. "onclick", count as handlers.
      if (name.size() <= 2 || name.compare(0, 2, "on") != 0) continue;
      if (value.find('&') != std::string::npos)
        throw BuildError("the event-handler attribute " + name + "=\"" + value +
                         "\" holds a character reference; bind the handler in a script instead");
      code.handlers.push_back(value);
    }
    std::size_t next = tag.end;
    if (tag.name == "script" || tag.name == "style") {
      // The closing prefix is "</" plus the already lower-cased name, so "<Style>" looks for
      // "</style" in any case.
      const std::size_t end = raw_text_end(html, tag.end, "</" + tag.name);
      if (tag.name == "script" && runs_as_script(tag))
        code.scripts.emplace_back(html.substr(tag.end, end - tag.end));
      // Resuming two characters past the closing "<" steps over "</", so the next find lands on
      // the following tag.
      next = end + 2;
    }
    at = html.find('<', next);
  }
  return code;
}

std::string csp_hash(std::string_view code) {
  GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(checksum, reinterpret_cast<const guchar*>(code.data()),
                    static_cast<gssize>(code.size()));
  // A SHA-256 digest is 32 bytes; length receives the count actually written, and that many bytes
  // are encoded.
  guint8 digest[32];
  gsize length = sizeof digest;
  g_checksum_get_digest(checksum, digest, &length);
  g_checksum_free(checksum);
  return "'sha256-" +
         build_tools::base64(std::string_view(reinterpret_cast<const char*>(digest), length)) + "'";
}

}  // namespace asset_packer
