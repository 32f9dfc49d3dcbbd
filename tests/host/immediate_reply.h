// The reply of a bridge call that answers before it returns, for tests of calls that never wait
// on the system; a call still pending shows as an error naming that.
#pragma once

#include <optional>
#include <string_view>

#include "application.h"

namespace sai::test_support {

inline Reply handle_now(const Application& app, std::string_view message,
                        const CallContext& context) {
  std::optional<Reply> reply;
  app.handle_message(message, context, [&reply](Reply answer) { reply = std::move(answer); });
  return reply ? std::move(*reply) : Reply(Error{"(no reply yet)"});
}

}  // namespace sai::test_support
