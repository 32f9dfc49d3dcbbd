/*
 * Ends a window old or older are dropped before now is added, so with a limit of 3 and one minute,
 * ends at 0 s, 30 s and 59 s return true.
 */
#include "crash_loop.h"

namespace sai {

bool CrashLoopGuard::record(Clock::time_point now) {
  while (!ends_.empty() && now - ends_.front() >= window_) ends_.pop_front();
  ends_.push_back(now);
  return ends_.size() >= limit_;
}

}  // namespace sai
