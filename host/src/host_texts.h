// The few texts the host shows itself, outside the page, in the page's three languages: one
// table, so that a wording is changed in one place.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace sai {

struct HostTexts {
  std::string_view language;  // "es", "en" or "pt"
  std::string_view not_responding;
  std::string_view not_responding_detail;
  std::string_view wait;
  std::string_view reload;
};

// The page's language when it has told one, else the first of the user's locale names (most
// preferred first, as "pt_PT.UTF-8") that the page speaks, else the page's own default, Spanish.
const HostTexts& host_texts(std::optional<std::string_view> page_language,
                            std::span<const std::string_view> locale_names);

// The texts of a language the page speaks; nothing for any other code.
const HostTexts* host_texts_for(std::string_view language);

}  // namespace sai
