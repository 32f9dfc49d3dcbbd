// The monitor that feeds the page: a round lists each server's units and reads them, every
// finding goes out as a JSON event (names and descriptions as data, whatever they contain), a
// unit that misses three polls is marked stale once, and a dead server does not hold up the
// others.
#include "nut_monitor.h"

#include <gtest/gtest.h>

#include "fake_nut_transport.h"

namespace sai::nut {
namespace {

using test_support::FakeNutTransport;
using Json = nlohmann::json;

const char* kUnits =
    "BEGIN LIST UPS\nUPS tri \"<img src=x onerror=alert(1)> rack\"\nEND LIST UPS\n";
const char* kOverloaded =
    "BEGIN LIST VAR tri\nVAR tri ups.model \"OV-VF3113-20K-V.10\"\n"
    "VAR tri ups.status \"OL OVER\"\nVAR tri ups.load \"130\"\nEND LIST VAR tri\n";

struct Fixture {
  FakeNutTransport net;
  std::vector<Json> events;
  std::int64_t now = 1234;
  Monitor monitor{net, Catalogue::embedded(), [this](const Json& e) { events.push_back(e); },
                  [this] { return now; }, std::chrono::milliseconds{5000}};

  // One server with the unit "tri", read once with these variables.
  void read_once(const std::string& variables = kOverloaded, const std::string& host = "h") {
    monitor.add_server(host, 3493);
    monitor.start();
    net.accept();
    net.deliver(kUnits);
    net.deliver(variables);
  }

  // Rounds in which the server lists the unit but has no data for it.
  void missed_rounds(int rounds) {
    for (int round = 0; round < rounds; ++round) {
      ASSERT_EQ(net.running_timers(), 1u);  // only the next round's
      net.fire_next_timer();
      net.deliver(kUnits);
      net.deliver("ERR DATA-STALE\n");
    }
  }

  std::vector<Json> of_type(const std::string& type) const {
    std::vector<Json> out;
    for (const auto& e : events)
      if (e["type"] == type) out.push_back(e);
    return out;
  }
};

TEST(NutMonitor, ARoundReportsTheServersUnitsAndEachUnitsDiagnosis) {
  Fixture f;
  f.read_once(kOverloaded, "10.0.0.5");

  const auto servers = f.of_type("nut.server");
  ASSERT_EQ(servers.size(), 1u);
  EXPECT_EQ(servers[0]["server"], "10.0.0.5:3493");
  EXPECT_EQ(servers[0]["units"][0]["description"], "<img src=x onerror=alert(1)> rack");
  const auto units = f.of_type("nut.unit");
  ASSERT_EQ(units.size(), 1u);
  EXPECT_EQ(units[0]["model"], "OV-VF3113-20K-V.10");
  EXPECT_EQ(units[0]["worst"], "WARN");
  EXPECT_EQ(units[0]["diagnoses"][0]["ref"], "codigos_alerta/09");
  EXPECT_EQ(units[0]["readings"]["ups.load"], "130");
  EXPECT_EQ(units[0]["flag_words"], (Json{"en red", "sobrecarga"}));
  EXPECT_EQ(units[0]["read_at"], 1234);
}

TEST(NutMonitor, AUnitGoesStaleOnceAfterThreeMissedPolls) {
  Fixture f;
  f.read_once();
  f.missed_rounds(Monitor::kMissesBeforeStale + 1);
  std::vector<Json> stale;
  for (const auto& e : f.of_type("nut.unit"))
    if (e["stale"] == true) stale.push_back(e);
  ASSERT_EQ(stale.size(), 1u);
  EXPECT_EQ(stale[0]["unit"], "tri");
  f.net.fire_next_timer();
  f.net.deliver(kUnits);
  f.net.deliver(kOverloaded);
  EXPECT_EQ(f.of_type("nut.unit").back()["stale"], false);
}

// The flags' words and the reasons come from here: a change of language must not leave them in
// the old one until the next poll.
TEST(NutMonitor, ALanguageChangeReportsEveryReadUnitAgainWithTheTimeOfItsReading) {
  Fixture f;
  f.read_once();
  const Json spanish = f.of_type("nut.unit").back();
  f.now = 9999;

  f.monitor.set_language("en");
  const auto units = f.of_type("nut.unit");
  ASSERT_EQ(units.size(), 2u);
  const Json& english = units.back();
  const Catalogue& c = Catalogue::embedded();
  EXPECT_EQ(english["flag_words"],
            (Json{c.text("nut.flag.OL", "en"), c.text("nut.flag.OVER", "en")}));
  EXPECT_NE(english["flag_words"], spanish["flag_words"]);
  EXPECT_EQ(english["read_at"], 1234);
  EXPECT_EQ(english["readings"], spanish["readings"]);
  EXPECT_EQ(english["diagnoses"][0]["ref"], "codigos_alerta/09");
  EXPECT_EQ(english["worst"], spanish["worst"]);

  f.monitor.set_language("en");  // the same language: nothing to say again
  EXPECT_EQ(f.of_type("nut.unit").size(), 2u);

  // A stale unit is said again, and stays stale.
  f.missed_rounds(Monitor::kMissesBeforeStale);
  ASSERT_EQ(f.of_type("nut.unit").back()["stale"], true);
  const std::size_t before = f.of_type("nut.unit").size();
  f.monitor.set_language("pt");
  const auto after = f.of_type("nut.unit");
  ASSERT_EQ(after.size(), before + 2);
  EXPECT_EQ(after[before]["flag_words"][1], c.text("nut.flag.OVER", "pt"));
  EXPECT_EQ(after.back()["stale"], true);
}

// Said again, a unit keeps what its diagnosis read, also what its card does not show (the
// battery test, the alarm), while the driver's thousands of other variables are not kept.
TEST(NutMonitor, AUnitSaidAgainKeepsWhatItsDiagnosisRead) {
  Fixture f;
  std::string many =
      "BEGIN LIST VAR tri\nVAR tri ups.model \"OV-VF3113-20K-V.10\"\n"
      "VAR tri ups.status \"OL\"\nVAR tri ups.test.result \"Done and error\"\n"
      "VAR tri ups.alarm \"Fan failure\"\n";
  for (int i = 0; i < 3000; ++i)
    many += "VAR tri driver.parameter.x" + std::to_string(i) + " \"1\"\n";
  f.read_once(many + "END LIST VAR tri\n");
  const Json first = f.of_type("nut.unit").back();
  f.monitor.set_language("en");
  const Json again = f.of_type("nut.unit").back();
  ASSERT_EQ(f.of_type("nut.unit").size(), 2u);
  EXPECT_EQ(again["diagnoses"].size(), first["diagnoses"].size());
  bool battery = false;
  for (const auto& row : again["diagnoses"]) battery |= row["ref"] == "codigos_alerta/0B";
  EXPECT_TRUE(battery) << again.dump();
  EXPECT_EQ(again["alarm"], "Fan failure");
  EXPECT_EQ(again["not_diagnosed"].size(), first["not_diagnosed"].size());
}

TEST(NutMonitor, ADeadServerReportsItsTroubleWithoutHoldingUpTheOthers) {
  Fixture f;
  f.monitor.add_server("dead", 3493);
  f.monitor.add_server("alive", 3493);
  f.monitor.start();
  f.net.accept("alive:3493");
  f.net.deliver(kUnits);
  f.net.deliver(kOverloaded);
  EXPECT_EQ(f.of_type("nut.unit").size(), 1u);
  f.net.refuse("Connection refused", "dead:3493");
  const auto servers = f.of_type("nut.server");
  ASSERT_EQ(servers.size(), 2u);
  EXPECT_EQ(servers[1]["server"], "dead:3493");
  EXPECT_EQ(servers[1]["ok"], false);
  EXPECT_NE(servers[1]["message"].get<std::string>().find("unreachable"), std::string::npos);
}

}  // namespace
}  // namespace sai::nut
