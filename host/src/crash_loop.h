// A web process that ends abnormally is replaced and the document handed over again; one that
// keeps ending would spin for ever, so a few ends within a short time make the run fail.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>

namespace sai {

class CrashLoopGuard {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr std::size_t kDefaultLimit = 3;
  static constexpr Clock::duration kDefaultWindow = std::chrono::minutes(1);

  explicit CrashLoopGuard(std::size_t limit = kDefaultLimit,
                          Clock::duration window = kDefaultWindow)
      : limit_(limit), window_(window) {}

  // Records an end at `now`; true when it is the limit-th end within the window.
  bool record(Clock::time_point now);

  std::size_t limit() const { return limit_; }
  Clock::duration window() const { return window_; }

 private:
  std::size_t limit_;
  Clock::duration window_;
  std::deque<Clock::time_point> ends_;
};

}  // namespace sai
