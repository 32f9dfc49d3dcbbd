// A web process that keeps ending: the third end within a minute fails the run, ends spread
// wider than that never do.
#include "crash_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sai {
namespace {

TEST(CrashLoop, TheThirdEndWithinAMinuteEndsTheRun) {
  using std::chrono::seconds;
  const struct {
    std::string name;
    std::vector<int> ends;  // seconds since start
    std::vector<bool> trips;
  } cases[] = {
      {"three quick ends", {0, 1, 2}, {false, false, true}},
      {"three within the minute", {0, 30, 59}, {false, false, true}},
      {"the first falls out of the window", {0, 30, 60, 70}, {false, false, false, true}},
      {"one a minute for ever", {0, 60, 120, 180, 240}, {false, false, false, false, false}},
      {"a quiet spell, then a loop", {0, 100, 101, 102}, {false, false, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CrashLoopGuard guard;
    const auto start = CrashLoopGuard::Clock::now();
    std::vector<bool> trips;
    for (int at : c.ends) trips.push_back(guard.record(start + seconds(at)));
    EXPECT_EQ(trips, c.trips);
  }
}

}  // namespace
}  // namespace sai
