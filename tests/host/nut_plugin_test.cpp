// The page's way to the NUT monitor: servers are added by address (checked, never markup),
// events wait for the page's "events" call and are merged per unit while nobody reads them.
#include "nut_plugin.h"

#include <gtest/gtest.h>

#include "fake_nut_transport.h"

namespace sai::nut {
namespace {

using test_support::FakeNutTransport;
using Json = nlohmann::json;

struct Harness {
  FakeNutTransport* net;
  std::unique_ptr<NutPlugin> plugin;
  PermissionList permissions{std::span<const WindowPermissions>{}};

  Harness() {
    auto transport = std::make_unique<FakeNutTransport>();
    net = transport.get();
    plugin = std::make_unique<NutPlugin>(std::move(transport), [] { return std::int64_t{7}; });
  }

  // The reply, or nothing while the call is still waiting.
  std::shared_ptr<std::optional<sai::Reply>> call(std::string_view op, const Json& args) {
    auto reply = std::make_shared<std::optional<sai::Reply>>();
    ReplySink sink = [reply](sai::Reply r) { *reply = std::move(r); };
    EXPECT_TRUE(plugin->call(op, args, CallContext{"main", permissions}, sink));
    return reply;
  }
};

TEST(NutPlugin, AddressesAreCheckedBeforeAnythingConnects) {
  Harness h;
  for (const std::string bad : {"<img src=x>", "host:0", "a b", "", "h:70000", "::1"}) {
    const auto reply = h.call("add_server", {{"address", bad}});
    ASSERT_TRUE(*reply) << bad;
    EXPECT_FALSE((*reply)->ok()) << bad;
  }
  EXPECT_TRUE(h.net->opens.empty());
  const auto added = h.call("add_server", {{"address", "[::1]:3500"}});
  ASSERT_TRUE((*added)->ok());
  EXPECT_EQ((*added)->value()["server"], "[::1]:3500");
  EXPECT_EQ(h.net->opens, std::vector<std::string>{"::1:3500"});
}

TEST(NutPlugin, AWaitingEventsCallIsAnsweredWhenTheServerReplies) {
  Harness h;
  ASSERT_TRUE((*h.call("add_server", {{"address", "ups.local"}}))->ok());
  const auto waiting = h.call("events", Json::object());
  EXPECT_FALSE(*waiting);
  h.net->accept();
  h.net->deliver("BEGIN LIST UPS\nUPS a \"A\"\nEND LIST UPS\n");
  ASSERT_TRUE(*waiting);
  const Json batch = (*waiting)->value();
  ASSERT_EQ(batch.size(), 1u);
  EXPECT_EQ(batch[0]["type"], "nut.server");
  EXPECT_EQ(batch[0]["server"], "ups.local:3493");
}

TEST(NutPlugin, UnreadEventsAreMergedPerUnit) {
  Harness h;
  ASSERT_TRUE((*h.call("add_server", {{"address", "ups.local"}}))->ok());
  h.net->accept();
  const char* units = "BEGIN LIST UPS\nUPS a \"A\"\nEND LIST UPS\n";
  for (const char* status : {"OL", "OB", "OB LB"}) {
    h.net->deliver(units);
    h.net->deliver(std::string("BEGIN LIST VAR a\nVAR a ups.status \"") + status +
                   "\"\nEND LIST VAR a\n");
    h.net->fire_next_timer();
  }
  const auto reply = h.call("events", Json::object());
  ASSERT_TRUE(*reply);
  const Json batch = (*reply)->value();
  ASSERT_EQ(batch.size(), 2u);
  EXPECT_EQ(batch[1]["type"], "nut.unit");
  EXPECT_EQ(batch[1]["flags"], (Json{"OB", "LB"}));
}

}  // namespace
}  // namespace sai::nut
