// The page's way to the NUT monitor: servers are added by address (checked, never markup),
// events wait for the page's "events" call and are merged per unit while nobody reads them.
#include "nut_plugin.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "fake_nut_transport.h"

namespace sai::nut {
namespace {

using test_support::FakeNutTransport;
using Json = nlohmann::json;

struct Harness {
  FakeNutTransport* net;
  std::unique_ptr<NutPlugin> plugin;
  PermissionList permissions{std::span<const WindowPermissions>{}};

  explicit Harness(std::optional<std::filesystem::path> choices = std::nullopt) {
    auto transport = std::make_unique<FakeNutTransport>();
    net = transport.get();
    plugin = std::make_unique<NutPlugin>(
        std::move(transport), [] { return std::int64_t{7}; }, std::move(choices));
  }

  // One poll of a server with one unit "a" reporting `model` and `status`; the unit's event.
  Json read_unit(const std::string& model, const std::string& status) {
    const auto waiting = call("events", Json::object());
    net->deliver("BEGIN LIST UPS\nUPS a \"A\"\nEND LIST UPS\n");
    net->deliver("BEGIN LIST VAR a\nVAR a ups.model \"" + model + "\"\nVAR a ups.status \"" +
                 status + "\"\nEND LIST VAR a\n");
    Json unit;
    auto pick = [&](const Json& batch) {
      for (const Json& e : batch)
        if (e["type"] == "nut.unit") unit = e;
    };
    if (*waiting) pick((*waiting)->value());
    if (unit.is_null()) pick((*call("events", Json::object()))->value());
    return unit;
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

TEST(NutPlugin, APickedModelIsUsedKeptAndReadBackByTheNextRun) {
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("nut-choices-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  const auto file = dir / "connected-units.json";
  std::filesystem::remove_all(dir);
  {
    Harness h(file);
    ASSERT_TRUE((*h.call("add_server", {{"address", "ups.local"}}))->ok());
    h.net->accept();
    Json unit = h.read_unit("Mystery 3000", "OL OVER");
    EXPECT_TRUE(unit["model"].is_null());
    EXPECT_EQ(unit["model_chosen"], false);
    for (const Json& bad : {Json{{"server", "ups.local:3493"}, {"unit", "a"}, {"model", "NOPE"}},
                            Json{{"server", "ups.local:3493"}, {"unit", "a/b"}, {"model", nullptr}},
                            Json{{"server", "ups.local:3493"}, {"unit", "a"}, {"model", 3}},
                            Json{{"server", "ups.local:3493"}, {"unit", "a"}}}) {
      EXPECT_FALSE((*h.call("set_model", bad))->ok()) << bad.dump();
    }
    const auto set =
        h.call("set_model",
               {{"server", "ups.local:3493"}, {"unit", "a"}, {"model", "OV-VF3113-20K-V.10"}});
    ASSERT_TRUE((*set)->ok());
    EXPECT_EQ((*set)->value()["kept"], true);
    ASSERT_TRUE((*h.call("set_language", {{"lang", "pt"}}))->ok());
    h.net->fire_next_timer();
    unit = h.read_unit("Mystery 3000", "OL OVER");
    EXPECT_EQ(unit["model"], "OV-VF3113-20K-V.10");
    EXPECT_EQ(unit["model_chosen"], true);
    EXPECT_FALSE(unit["diagnoses"].empty());
  }
  const UnitChoices kept = load_choices(file);
  EXPECT_EQ(kept.lang, "pt");
  EXPECT_EQ(kept.model_for("ups.local:3493", "a"), "OV-VF3113-20K-V.10");
  {
    Harness h(file);
    ASSERT_TRUE((*h.call("add_server", {{"address", "ups.local"}}))->ok());
    h.net->accept();
    const Json unit = h.read_unit("Mystery 3000", "OL OVER");
    EXPECT_EQ(unit["model"], "OV-VF3113-20K-V.10");
    EXPECT_EQ(unit["flag_words"][0], "em rede");
    // Forgetting the choice lets recognition decide again.
    ASSERT_TRUE(
        (*h.call("set_model", {{"server", "ups.local:3493"}, {"unit", "a"}, {"model", nullptr}}))
            ->ok());
  }
  EXPECT_FALSE(load_choices(file).model_for("ups.local:3493", "a"));
  std::filesystem::remove_all(dir);
}

// The fleet a support team watches: 200 units over 5 servers, polled every 5 s for an hour of
// simulated time, with nobody reading the events (a hidden or busy page). What the host holds stays
// the same size after the first minutes: the waiting events are merged per unit, and nothing else
// grows with time.
TEST(NutPlugin, AnHourOfPollingTwoHundredUnitsKeepsTheHostsMemoryFlat) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the allocator's counts are the sanitizer's under ASan";
#endif
  Harness h;
  constexpr int kServers = 5;
  constexpr int kUnitsEach = 40;
  std::vector<std::string> keys;
  for (int s = 0; s < kServers; ++s) {
    const std::string host = "site" + std::to_string(s) + ".example";
    ASSERT_TRUE((*h.call("add_server", {{"address", host}}))->ok());
    keys.push_back(host + ":3493");
  }
  for (const auto& key : keys) h.net->accept(key);
  const auto name = [](int i) {
    const std::string n = std::to_string(i);
    return "u" + std::string(3 - n.size(), '0') + n;
  };
  std::string list = "BEGIN LIST UPS\n";
  for (int i = 0; i < kUnitsEach; ++i) list += "UPS " + name(i) + " \"Unit " + name(i) + "\"\n";
  list += "END LIST UPS\n";
  const auto answer_round = [&](int round) {
    for (const auto& key : keys) {
      auto& events = h.net->links.at(key)->events;
      events.on_bytes(list);
      for (int i = 0; i < kUnitsEach; ++i) {
        const std::string u = name(i);
        const char* status = (round + i) % 7 == 0   ? "OB DISCHRG LB"
                             : (round + i) % 5 == 0 ? "OL OVER"
                                                    : "OL";
        events.on_bytes("BEGIN LIST VAR " + u + "\nVAR " + u +
                        " ups.model \"OV-VF3113-20K-V.10\"\nVAR " + u + " ups.status \"" + status +
                        "\"\nVAR " + u + " ups.load \"" +
                        std::to_string(40 + (round * 7 + i) % 90) + "\"\nEND LIST VAR " + u + "\n");
      }
    }
  };
  const auto held = [] { return mallinfo2().uordblks; };
  answer_round(0);
  std::size_t after_ten_minutes = 0;
  constexpr int kRoundsInAnHour = 3600 / 5;
  for (int round = 1; round <= kRoundsInAnHour; ++round) {
    ASSERT_EQ(h.net->fire_next_timer(), std::chrono::milliseconds{5000});
    answer_round(round);
    if (round == 120) after_ten_minutes = held();
  }
  const std::size_t after_an_hour = held();
  std::printf("host memory in use: %zu bytes after 10 minutes, %zu after an hour\n",
              after_ten_minutes, after_an_hour);
  EXPECT_LT(after_an_hour, after_ten_minutes + 64 * 1024);
  // What waited is one event per server and one per unit: the latest of each.
  const auto batch = h.call("events", Json::object());
  ASSERT_TRUE(*batch);
  EXPECT_EQ((*batch)->value().size(), static_cast<std::size_t>(kServers + kServers * kUnitsEach));
}

TEST(UnitChoices, ADamagedFileReadsAsNothingChosen) {
  const auto file = std::filesystem::temp_directory_path() / "nut-choices-damaged.json";
  for (const std::string text : {"", "{", "[]", R"({"lang":"fr","models":{"a":1,"b":"OV-X"}})"}) {
    std::ofstream(file) << text;
    const UnitChoices read = load_choices(file);
    EXPECT_EQ(read.lang, "") << text;
    EXPECT_EQ(read.models.size(), text.find("OV-X") != std::string::npos ? 1u : 0u) << text;
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace sai::nut
