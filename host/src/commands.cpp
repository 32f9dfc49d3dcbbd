/*
 * Serves the application's own commands by name; "greet" is the only one, and any other name
 * yields nothing, which the dispatcher reports as not served.
 */
#include "commands.h"

#include <string>

namespace sai {
namespace {

Reply greet(const nlohmann::json& args) {
  const auto name = args.find("name");
  if (name == args.end()) return Error{"command \"greet\": missing key \"name\""};
  if (!name->is_string()) return Error{"command \"greet\": key \"name\" must be a text"};
  // For {"name": "World"} the reply is the text "Hello, World! The native host sent this
  // greeting."
  return nlohmann::json("Hello, " + name->get<std::string>() + "!" + std::string(kGreetingClosing));
}

}  // namespace

std::optional<Reply> handle_app_command(std::string_view command, const nlohmann::json& args) {
  if (command == "greet") return greet(args);
  return std::nullopt;
}

}  // namespace sai
