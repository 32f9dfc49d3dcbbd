// The application as the shell runs it: its plug-ins and its command handler, and the dispatch
// of one bridge request from a window, with the permission check for plug-in operations.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge_message.h"
#include "permissions.h"
#include "result.h"

namespace sai {

using Reply = Result<nlohmann::json>;
// Receives the answer to one call, exactly once: at once, or later from the event loop for
// operations that wait on the system.
using ReplySink = std::function<void(Reply)>;

struct CallContext {
  std::string_view window;
  const PermissionList& permissions;
};

// A plug-in serves the commands "plugin:<name>|<operation>" and may bring a page script.
class Plugin {
 public:
  virtual ~Plugin() = default;
  virtual std::string_view name() const = 0;
  // Scripts injected into the window's pages after the page API object, in this order.
  virtual std::vector<std::string_view> page_scripts() const { return {}; }
  // Answers through `done`; false (and `done` untouched) when the plug-in has no such operation.
  // `context` is valid during the call only.
  virtual bool call(std::string_view operation, const nlohmann::json& args,
                    const CallContext& context, ReplySink& done) = 0;
};

// Nothing when the handler serves no such command.
using CommandHandler =
    std::function<std::optional<Reply>(std::string_view command, const nlohmann::json& args)>;

class Application {
 public:
  Application(std::vector<std::unique_ptr<Plugin>> plugins, CommandHandler handler)
      : plugins_(std::move(plugins)), handler_(std::move(handler)) {}

  void dispatch(const BridgeRequest& request, const CallContext& context, ReplySink done) const;
  // Parses a raw bridge message and dispatches it; malformed messages are rejected.
  void handle_message(std::string_view message, const CallContext& context, ReplySink done) const;
  std::vector<std::string_view> plugin_page_scripts() const;

 private:
  std::vector<std::unique_ptr<Plugin>> plugins_;
  CommandHandler handler_;
};

class AppBuilder {
 public:
  AppBuilder& plugin(std::unique_ptr<Plugin> plugin);
  AppBuilder& invoke_handler(CommandHandler handler);
  Application build();

 private:
  std::vector<std::unique_ptr<Plugin>> plugins_;
  CommandHandler handler_;
};

}  // namespace sai
