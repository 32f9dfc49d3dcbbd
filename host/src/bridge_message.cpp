/*
 * Turns one raw bridge message into a request, cheapest checks first: size, then nesting depth on
 * the raw text, then parsing and the shape of the object.
 */
#include "bridge_message.h"

#include "json_nesting.h"
#include "quote_text.h"

namespace sai {

Result<BridgeRequest> parse_bridge_message(std::string_view text) {
  if (text.size() > kMaxBridgeMessageBytes) return Error{"bridge message is too large"};
  // Depth is measured before parsing, so the parser never sees input nested deeper than
  // kMaxBridgeNesting.
  if (json_nesting::find_excess_nesting(text, kMaxBridgeNesting))
    return Error{"bridge message is nested too deeply"};
  // With exceptions off, invalid JSON yields a discarded value instead of throwing.
  auto message = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (message.is_discarded()) return Error{"bridge message is not valid JSON"};
  if (!message.is_object()) return Error{"bridge message is not an object"};
  const auto command = message.find("cmd");
  // An empty command name is rejected like a missing or non-text one.
  if (command == message.end() || !command->is_string() ||
      command->get_ref<const std::string&>().empty())
    return Error{"bridge message has no command name"};
  BridgeRequest request;
  request.command = command->get<std::string>();
  const auto args = message.find("args");
  // A missing or null "args" becomes an empty object, so every handler receives an object.
  if (args == message.end() || args->is_null()) {
    request.args = nlohmann::json::object();
  } else if (args->is_object()) {
    request.args = std::move(*args);
  } else {
    return Error{"command " + quote_text(request.command) + ": arguments must be an object"};
  }
  return request;
}

}  // namespace sai
