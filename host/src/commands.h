// The application's own commands (not subject to the permission list): `greet`.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "application.h"

namespace sai {

inline constexpr std::string_view kGreetingClosing = " The native host sent this greeting.";

std::optional<Reply> handle_app_command(std::string_view command, const nlohmann::json& args);

}  // namespace sai
