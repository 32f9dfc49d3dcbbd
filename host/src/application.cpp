/*
 * Routes one bridge request: commands beginning "plugin:" are checked against the window's
 * permissions and offered to the plug-ins by name, and any other command goes to the command
 * handler. A command that no one answers ends in a "not served" error through done. AppBuilder
 * collects the plug-ins and the handler and moves them into the Application it builds.
 */
#include "application.h"

#include "quote_text.h"

namespace sai {
namespace {

constexpr std::string_view kPluginPrefix = "plugin:";

}  // namespace

void Application::dispatch(const BridgeRequest& request, const CallContext& context,
                           ReplySink done) const {
  const std::string_view command = request.command;
  // The permission check is given the full command text, prefix included, such as
  // "plugin:<name>|<operation>".
  if (command.substr(0, kPluginPrefix.size()) == kPluginPrefix) {
    if (!context.permissions.allows(context.window, command))
      return done(Error{"command " + quote_text(command) + " is not allowed for window " +
                        quote_text(context.window)});
    const std::string_view rest = command.substr(kPluginPrefix.size());
    // A plug-in command without "|" matches no plug-in and falls through to the not-served error.
    const std::size_t bar = rest.find('|');
    if (bar != std::string_view::npos) {
      // Plug-ins are tried in the order they were added; the first whose name matches and whose
      // call returns true ends the dispatch.
      for (const auto& plugin : plugins_)
        if (plugin->name() == rest.substr(0, bar) &&
            plugin->call(rest.substr(bar + 1), request.args, context, done))
          return;
    }
  } else if (handler_) {
    // A handler that returns nothing falls through to the not-served error as well.
    if (auto reply = handler_(command, request.args)) return done(std::move(*reply));
  }
  done(Error{"command " + quote_text(command) + " is not served"});
}

void Application::handle_message(std::string_view message, const CallContext& context,
                                 ReplySink done) const {
  auto request = parse_bridge_message(message);
  if (!request) return done(request.error());
  dispatch(request.value(), context, std::move(done));
}

std::vector<std::string_view> Application::plugin_page_scripts() const {
  std::vector<std::string_view> scripts;
  for (const auto& plugin : plugins_)
    for (auto script : plugin->page_scripts()) scripts.push_back(script);
  return scripts;
}

AppBuilder& AppBuilder::plugin(std::unique_ptr<Plugin> plugin) {
  plugins_.push_back(std::move(plugin));
  return *this;
}

AppBuilder& AppBuilder::invoke_handler(CommandHandler handler) {
  handler_ = std::move(handler);
  return *this;
}

// The plug-ins and handler are moved out, so the builder holds nothing after build.
Application AppBuilder::build() { return Application(std::move(plugins_), std::move(handler_)); }

}  // namespace sai
