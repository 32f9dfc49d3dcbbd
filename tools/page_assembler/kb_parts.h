// The knowledge base cut in two for the page: what the first screen needs stays in the document,
// and each fault family's content goes to a script beside it, kept as text that the page parses
// only when the family is first used. Cut by scanning the text, so every byte of the catalogue
// stays as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace page_assembler {

// One past the closing quote of the JSON string that opens at `pos`. Throws
// build_tools::BuildError when it is not closed.
std::size_t string_end(std::string_view text, std::size_t pos);

struct FamilyText {
  std::string key;   // the member's key as written between its quotes
  std::string json;  // its value, without the whitespace between tokens
};

struct KnowledgeBaseParts {
  std::string catalogue;  // the knowledge base with its families' object emptied to {}
  std::vector<FamilyText> families;
};

// The member of the top-level object named "familias_fallos" must be an object; without it the
// catalogue is the text as it is and there are no families. Throws build_tools::BuildError when the
// text is not a JSON object.
KnowledgeBaseParts split_families(std::string_view json);

// A classic script that hands the page every family's text, in order: globalThis.kbFamilies =
// [[key, "..."], ...], each text a string literal of the family's JSON. Pairs rather than an
// object literal, where a key such as "__proto__" would not be kept as written.
std::string families_script(const std::vector<FamilyText>& families);

}  // namespace page_assembler
