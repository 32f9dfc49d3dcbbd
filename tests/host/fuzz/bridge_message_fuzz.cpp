// Any bytes a page can post over the bridge: parsing and dispatch must answer or reject, never
// crash, hang or run anything.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "application.h"
#include "commands.h"
#include "opener.h"

namespace {

// Every call succeeds without touching the desktop, except show_in_file_manager, which reports an
// error at once, so fuzzed calls never reach the system.
class InertOpener : public sai::SystemOpener {
 public:
  sai::Status open_uri(const std::string&) override { return sai::ok_status(); }
  void show_in_file_manager(std::vector<std::string>, StatusSink done) override {
    done(sai::Error{"none"});
  }
  sai::Status open_folder(const std::string&) override { return sai::ok_status(); }
  sai::Status open_path(const std::string&) override { return sai::ok_status(); }
};

// Built once on first use with the app-info and opener plugins and the app command handler; every
// later input reuses it.
const sai::Application& app() {
  static const sai::Application instance = [] {
    sai::AppBuilder builder;
    builder.plugin(std::make_unique<sai::AppInfoPlugin>());
    builder.plugin(std::make_unique<sai::OpenerPlugin>(std::make_shared<InertOpener>(), true));
    builder.invoke_handler(sai::handle_app_command);
    return builder.build();
  }();
  return instance;
}

constexpr std::string_view kCommands[] = {"plugin:app|name", "plugin:opener|open_url",
                                          "plugin:opener|reveal_item_in_dir",
                                          "plugin:opener|open_path"};
constexpr std::string_view kUrls[] = {"mailto:*", "tel:*", "http://*", "https://*"};
// A single window, "main", granted the four commands and the four URL patterns, with its last
// field left empty.
constexpr sai::WindowPermissions kGrants[] = {{"main", kCommands, kUrls, {}}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const sai::PermissionList permissions(kGrants);
  const std::string_view message(reinterpret_cast<const char*>(data), size);
  // Each message is handled as coming from "main" with these grants. A successful reply is also
  // dumped in compact form with invalid UTF-8 replaced rather than thrown on, so its serialisation
  // is fuzzed too.
  app().handle_message(message, {"main", permissions}, [](sai::Reply reply) {
    if (reply) (void)reply.value().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  });
  return 0;
}
