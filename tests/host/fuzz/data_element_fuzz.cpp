// Any bytes as the knowledge base that the page build places in its data element: the escaped
// form never ends the element or opens an escaped state, and where the input is JSON the
// escaped form reads back as exactly the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "script_element.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string escaped = build_tools::escape_for_data_element(text);
  if (escaped.find('<') != std::string::npos) std::abort();
  if (build_tools::find_script_element_break(escaped)) std::abort();
  const auto before = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (before.is_discarded()) return 0;
  const auto after = nlohmann::json::parse(escaped, nullptr, /*allow_exceptions=*/false);
  if (after.is_discarded() || after != before) std::abort();
  return 0;
}
