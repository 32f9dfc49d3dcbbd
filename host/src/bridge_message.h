// Messages from the page over the command bridge: a JSON object {"cmd": text, "args": object}.
// Anything else is rejected before it reaches a handler.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "result.h"

namespace sai {

struct BridgeRequest {
  std::string command;
  nlohmann::json args;  // always an object
};

inline constexpr std::size_t kMaxBridgeMessageBytes = 1 << 20;
inline constexpr std::size_t kMaxBridgeNesting = 32;

Result<BridgeRequest> parse_bridge_message(std::string_view text);

}  // namespace sai
