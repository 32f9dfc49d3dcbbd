// The command bridge: message parsing, greet, dispatch of application and plug-in commands, and
// the permission check that applies to plug-in operations only.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "application.h"
#include "bridge_message.h"
#include "commands.h"
#include "immediate_reply.h"
#include "null_opener.h"
#include "opener.h"

namespace sai {
namespace {

using test_support::handle_now;
using test_support::NullOpener;

// Builds an application with the app-information and opener plug-ins, the opener over a
// NullOpener, and handle_app_command serving the commands that are not plug-in operations.
Application make_app() {
  AppBuilder builder;
  builder.plugin(std::make_unique<AppInfoPlugin>());
  builder.plugin(std::make_unique<OpenerPlugin>(std::make_shared<NullOpener>(), true));
  builder.invoke_handler(handle_app_command);
  return builder.build();
}

// Each text must be refused with an error containing the given words; trailing text after the
// object, a non-UTF-8 byte and a non-string or empty command name all count as malformed, and the
// last case goes over kMaxBridgeMessageBytes through the name alone.
TEST(BridgeMessage, RejectsMalformedMessages) {
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "not valid JSON"},
      {"{", "not valid JSON"},
      {"{\"cmd\":\"greet\"} trailing", "not valid JSON"},
      {"[\"greet\"]", "not an object"},
      {"\"greet\"", "not an object"},
      {"{}", "no command name"},
      {"{\"cmd\":\"\"}", "no command name"},
      {"{\"cmd\":42}", "no command name"},
      {"{\"cmd\":\"greet\",\"args\":[1]}", "arguments must be an object"},
      {"{\"cmd\":\"greet\",\"args\":\"x\"}", "arguments must be an object"},
      {"{\"cmd\":\"x\xff\"}", "not valid JSON"},
      {"{\"cmd\":\"greet\",\"args\":{\"a\":" + std::string(5000, '[') + std::string(5000, ']') +
           "}}",
       "nested too deeply"},
      // Closers with nothing open do not buy depth for what follows.
      {std::string(40, ']') + std::string(60, '['), "nested too deeply"},
      {"{\"cmd\":\"greet\",\"args\":{\"name\":\"" + std::string(kMaxBridgeMessageBytes, 'a') +
           "\"}}",
       "too large"},
  };
  for (const auto& c : cases) {
    // Only the first 60 characters go into the trace, so the 5000-deep and oversized cases stay
    // readable.
    SCOPED_TRACE(c.text.substr(0, 60));
    const auto request = parse_bridge_message(c.text);
    ASSERT_FALSE(request);
    // Matched as a substring, so each case pins the reason while the surrounding wording may vary.
    EXPECT_NE(request.error().message.find(c.error), std::string::npos) << request.error().message;
  }
}

// Brackets inside a string value do not count as nesting, and args that is absent or null becomes
// an empty object either way.
TEST(BridgeMessage, AcceptsACommandWithOrWithoutArguments) {
  auto full = parse_bridge_message(R"({"cmd":"greet","args":{"name":"[{x}]"}})");
  ASSERT_TRUE(full);
  EXPECT_EQ(full.value().command, "greet");
  EXPECT_EQ(full.value().args["name"], "[{x}]");
  for (const char* text : {R"({"cmd":"greet"})", R"({"cmd":"greet","args":null})"}) {
    auto bare = parse_bridge_message(text);
    ASSERT_TRUE(bare) << text;
    EXPECT_TRUE(bare.value().args.is_object());
    EXPECT_TRUE(bare.value().args.empty());
  }
}

// The reply is an optional Result: no value means the handler does not serve the command, a Result
// error means it serves it but refused the arguments.
TEST(Greet, AnswersATextNameAndNamesTheFaultyKeyOtherwise) {
  const auto greeting = handle_app_command("greet", {{"name", "Ana"}});
  ASSERT_TRUE(greeting && *greeting);
  EXPECT_EQ(greeting->value(), "Hello, Ana!" + std::string(kGreetingClosing));
  // rfind at position 0 checks that the reply begins with the greeting, whatever kGreetingClosing
  // holds.
  EXPECT_EQ(greeting->value().get<std::string>().rfind("Hello, Ana!", 0), 0u);

  const struct {
    nlohmann::json args;
    std::string error;
  } cases[] = {
      {nlohmann::json::object(), "command \"greet\": missing key \"name\""},
      {{{"nombre", "Ana"}}, "command \"greet\": missing key \"name\""},
      {{{"name", 7}}, "command \"greet\": key \"name\" must be a text"},
      {{{"name", nullptr}}, "command \"greet\": key \"name\" must be a text"},
      {{{"name", {"Ana"}}}, "command \"greet\": key \"name\" must be a text"},
  };
  for (const auto& c : cases) {
    const auto reply = handle_app_command("greet", c.args);
    ASSERT_TRUE(reply.has_value()) << c.args.dump();
    ASSERT_FALSE(*reply) << c.args.dump();
    EXPECT_EQ(reply->error().message, c.error);
  }
  // An unknown name leaves the optional empty; through the dispatcher such a name ends as "is not
  // served", as "reboot" does below.
  EXPECT_FALSE(handle_app_command("farewell", {}).has_value());
}

// Only window "main" holds grants, and the cases show the order of checks: plain commands such as
// greet skip the permission list, a plug-in operation outside the grant is refused, and one
// granted but with no handler ("plugin:app|missing") passes the check and then fails as not
// served.
TEST(Dispatch, RoutesCommandsAndChecksPluginPermissions) {
  const Application app = make_app();
  static const std::string_view kCommands[] = {"plugin:app|name", "plugin:app|version",
                                               "plugin:opener|open_url", "plugin:app|missing"};
  static const std::string_view kUrls[] = {"https://*"};
  static const WindowPermissions kGrants[] = {{"main", kCommands, kUrls, {}}};
  const PermissionList permissions(kGrants);
  // Both contexts share one permission list; only "main" is named in its grants.
  const CallContext main{"main", permissions};
  const CallContext other{"other", permissions};

  const struct {
    std::string name;
    const CallContext* from;
    std::string message;
    std::optional<nlohmann::json> result;
    std::string error;
  } cases[] = {
      {"greet", &main, R"({"cmd":"greet","args":{"name":"Bo"}})",
       "Hello, Bo!" + std::string(kGreetingClosing), ""},
      {"greet ignores the permission list", &other, R"({"cmd":"greet","args":{"name":"Bo"}})",
       "Hello, Bo!" + std::string(kGreetingClosing), ""},
      {"app name", &main, R"({"cmd":"plugin:app|name"})", "sai-velquor-orvane", ""},
      {"app version", &main, R"({"cmd":"plugin:app|version"})", SAI_VERSION, ""},
      {"open_url", &main, R"({"cmd":"plugin:opener|open_url","args":{"url":"https://a.example/"}})",
       nlohmann::json(nullptr), ""},
      {"unknown application command", &main, R"({"cmd":"reboot"})", std::nullopt,
       "command \"reboot\" is not served"},
      {"plug-in operation not granted", &main,
       R"({"cmd":"plugin:opener|open_path","args":{"path":"/"}})", std::nullopt,
       "command \"plugin:opener|open_path\" is not allowed for window \"main\""},
      {"window without a grant", &other, R"({"cmd":"plugin:app|name"})", std::nullopt,
       "command \"plugin:app|name\" is not allowed for window \"other\""},
      {"granted but unserved", &main, R"({"cmd":"plugin:app|missing"})", std::nullopt,
       "command \"plugin:app|missing\" is not served"},
      {"malformed", &main, R"({"cmd":)", std::nullopt, "bridge message is not valid JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Reply reply = handle_now(app, c.message, *c.from);
    // A case with a result expects success with exactly that value; one without expects failure
    // with exactly that message.
    if (c.result) {
      ASSERT_TRUE(reply) << reply.error().message;
      EXPECT_EQ(reply.value(), *c.result);
    } else {
      ASSERT_FALSE(reply);
      EXPECT_EQ(reply.error().message, c.error);
    }
  }
}

// Replies leave the host as C strings: page text must reach the page whole, NUL included.
TEST(Dispatch, RepliesQuotePageTextSoNulCannotCutThem) {
  const Application app = make_app();
  static const std::string_view kCommands[] = {"plugin:opener|open_url"};
  static const std::string_view kUrls[] = {"https://*"};
  static const WindowPermissions kGrants[] = {{"main", kCommands, kUrls, {}}};
  const PermissionList permissions(kGrants);
  const struct {
    std::string message;
    std::string error;
  } cases[] = {
      {R"({"cmd":"gre\u0000et"})", R"(command "gre\u0000et" is not served)"},
      {R"({"cmd":"plugin:opener|open_path\u0000x"})",
       R"(command "plugin:opener|open_path\u0000x" is not allowed for window "main")"},
      {R"({"cmd":"a\"b\r\n","args":[]})",
       R"(command "a\"b\u000d\u000a": arguments must be an object)"},
      {R"({"cmd":"plugin:opener|open_url","args":{"url":"https://a.example/\u0000.sh"}})",
       R"(command "plugin:opener|open_url": the URL "https://a.example/\u0000.sh" is refused: it holds a control character or a space)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const Reply reply = handle_now(app, c.message, {"main", permissions});
    ASSERT_FALSE(reply);
    EXPECT_EQ(reply.error().message, c.error);
    // Reading the message back through c_str() would stop at a raw NUL, so this equality shows
    // none is left in it.
    EXPECT_EQ(std::string(reply.error().message.c_str()), c.error) << "a NUL cuts the reply";
  }
}

// resolved_permissions gives the default sets; command names must match exactly, so a trailing
// space is refused, and greet is absent from the list even though dispatch serves it without a
// check.
TEST(Permissions, TheMainWindowGetsTheResolvedDefaultSets) {
  const PermissionList permissions(resolved_permissions());
  const struct {
    std::string command;
    bool allowed;
  } cases[] = {
      {"plugin:app|name", true},
      {"plugin:app|version", true},
      {"plugin:opener|open_url", true},
      // The page never reveals files; page script must not start the file manager or probe paths.
      {"plugin:opener|reveal_item_in_dir", false},
      {"plugin:opener|open_path", false},
      {"plugin:opener|open_url ", false},
      {"greet", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(permissions.allows("main", c.command), c.allowed) << c.command;
  // A window the defaults do not name gets no commands.
  EXPECT_FALSE(permissions.allows("second", "plugin:app|name"));
  const auto scope = permissions.url_scope("main");
  // Compared as an ordered vector, so the order mailto, tel, http, https is part of what is
  // checked.
  EXPECT_EQ(std::vector<std::string_view>(scope.begin(), scope.end()),
            (std::vector<std::string_view>{"mailto:*", "tel:*", "http://*", "https://*"}));
  // The main window has no path scope at all, and an unnamed window no URL scope.
  EXPECT_TRUE(permissions.path_scope("main").empty());
  EXPECT_TRUE(permissions.url_scope("second").empty());
}

}  // namespace
}  // namespace sai
