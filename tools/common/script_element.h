// What may stand inside an HTML script element. The parser ends the element at the first
// "</script" in any case, and at "<!--" it enters an escaped state in which a later "<script"
// hides the real end tag, so the rest of the document is swallowed. Text with neither is safe
// there as it is; the page build, the knowledge-base checker and their tests all ask here.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace build_tools {

struct ScriptElementBreak {
  std::size_t offset;
  std::string_view sequence;  // "</script" or "<!--", as the rule names it
};

// The first place where `text` would end its script element early or open an escaped state.
[[nodiscard]] std::optional<ScriptElementBreak> find_script_element_break(std::string_view text);

// JSON for a data element: every "<" is written as \u003c, which JSON.parse reads back as "<",
// so no text can end the element or open a comment or a tag in it, whatever the JSON holds.
[[nodiscard]] std::string escape_for_data_element(std::string_view json);

}  // namespace build_tools
