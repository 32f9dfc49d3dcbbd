/*
 * Splits the knowledge base text into a catalogue and per-family texts by scanning characters, not
 * by parsing into a tree. members_of lists an object's members as byte ranges, with value_end and
 * string_end finding where each value and string ends. split_families applies members_of to the
 * root object and then to familias_fallos. without_space compacts each family's text, and
 * families_script wraps the texts as string literals. Malformed input throws BuildError.
 */
#include "kb_parts.h"

#include <cstdio>

#include "build_io.h"

namespace page_assembler {
namespace {

using build_tools::BuildError;

// The key with its quotes, as members_of slices keys.
constexpr std::string_view kFamiliesKey = "\"familias_fallos\"";

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::size_t skip_space(std::string_view text, std::size_t pos) {
  while (pos < text.size() && is_space(text[pos])) ++pos;
  return pos;
}

// One past the value that starts at `pos`: a string, a nested object or array, or a literal.
std::size_t value_end(std::string_view text, std::size_t pos) {
  // A literal ends at the first blank, comma or closing bracket, and its content is not checked.
  if (pos >= text.size()) throw BuildError("knowledge base ends where a value should be");
  if (text[pos] == '"') return string_end(text, pos);
  if (text[pos] != '{' && text[pos] != '[') {
    while (pos < text.size() && !is_space(text[pos]) && text[pos] != ',' && text[pos] != '}' &&
           text[pos] != ']')
      ++pos;
    return pos;
  }
  // Depth counts both kinds of bracket together, and strings are skipped whole so brackets inside
  // them do not count. For {"a":[1]} depth goes 1, 2, 1, 0, and the end is one past the last
  // brace.
  std::size_t depth = 0;
  for (std::size_t at = pos; at < text.size();) {
    const char c = text[at];
    if (c == '"') {
      at = string_end(text, at);
      continue;
    }
    if (c == '{' || c == '[') ++depth;
    if ((c == '}' || c == ']') && --depth == 0) return at + 1;
    ++at;
  }
  throw BuildError("knowledge base has an unclosed object or array");
}

struct Member {
  std::string_view key;  // with its quotes
  std::size_t value_begin, value_end;
};

// The members of the object that opens at `pos`.
std::vector<Member> members_of(std::string_view text, std::size_t pos) {
  if (pos >= text.size() || text[pos] != '{')
    throw BuildError("knowledge base is not a JSON object");
  std::vector<Member> members;
  pos = skip_space(text, pos + 1);
  // An empty object gives an empty list.
  if (pos < text.size() && text[pos] == '}') return members;
  while (true) {
    if (pos >= text.size() || text[pos] != '"')
      throw BuildError("knowledge base has an object member without a key");
    const std::size_t key_end = string_end(text, pos);
    Member member{text.substr(pos, key_end - pos), 0, 0};
    pos = skip_space(text, key_end);
    if (pos >= text.size() || text[pos] != ':')
      throw BuildError("knowledge base has a key without a value");
    // The value's range excludes the blanks around it, so slicing it gives the value alone.
    member.value_begin = skip_space(text, pos + 1);
    member.value_end = value_end(text, member.value_begin);
    members.push_back(member);
    pos = skip_space(text, member.value_end);
    if (pos < text.size() && text[pos] == ',') {
      pos = skip_space(text, pos + 1);
      continue;
    }
    if (pos < text.size() && text[pos] == '}') return members;
    throw BuildError("knowledge base has an object member not followed by \",\" or \"}\"");
  }
}

// Drops blanks only outside strings; string contents and their escapes are copied byte for byte,
// so {"a": "b c"} becomes {"a":"b c"}.
std::string without_space(std::string_view json) {
  std::string out;
  out.reserve(json.size());
  for (std::size_t at = 0; at < json.size();) {
    if (json[at] == '"') {
      const std::size_t end = string_end(json, at);
      out.append(json.substr(at, end - at));
      at = end;
    } else {
      if (!is_space(json[at])) out += json[at];
      ++at;
    }
  }
  return out;
}

// The text as a double-quoted script string literal.
std::string string_literal(std::string_view text) {
  std::string out = "\"";
  out.reserve(text.size() + text.size() / 8 + 2);
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::size_t string_end(std::string_view text, std::size_t pos) {
  // A backslash skips the byte after it, so an escaped quote does not end the string; pos must be
  // the opening quote.
  for (std::size_t at = pos + 1; at < text.size(); at += text[at] == '\\' ? 2 : 1)
    if (text[at] == '"') return at + 1;
  throw BuildError("knowledge base has an unterminated string");
}

KnowledgeBaseParts split_families(std::string_view json) {
  const std::size_t start = skip_space(json, 0);
  KnowledgeBaseParts parts;
  for (const Member& top : members_of(json, start)) {
    // Only the first familias_fallos member is split, and its value must be an object or
    // members_of throws.
    if (top.key != kFamiliesKey) continue;
    for (const Member& family : members_of(json, top.value_begin))
      parts.families.push_back(
          {std::string(family.key.substr(1, family.key.size() - 2)),
           without_space(json.substr(family.value_begin, family.value_end - family.value_begin))});
    // Every byte before and after the families value is kept, and the value itself becomes {}.
    parts.catalogue = std::string(json.substr(0, top.value_begin)) + "{}" +
                      std::string(json.substr(top.value_end));
    return parts;
  }
  // With no families member, the catalogue is the whole text unchanged.
  parts.catalogue = std::string(json);
  return parts;
}

std::string families_script(const std::vector<FamilyText>& families) {
  std::string out = "globalThis.kbFamilies = [";
  for (std::size_t i = 0; i < families.size(); ++i) {
    // Each pair goes on its own line, with a comma before every pair but the first; with no
    // families the result is "globalThis.kbFamilies = [\n];\n".
    out += i == 0 ? "\n" : ",\n";
    out += "[\"" + families[i].key + "\", " + string_literal(families[i].json) + "]";
  }
  return out + "\n];\n";
}

}  // namespace page_assembler
