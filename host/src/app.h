// The run routine: builder, opener plug-in, command handler, context on an 8 MiB thread, then
// the shell. Failures come back as an exit outcome; main prints it and exits with its status.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app_context.h"
#include "application.h"
#include "opener.h"

namespace sai {

inline constexpr int kFatalExitStatus = 101;
inline constexpr std::size_t kContextThreadStack = 8u << 20;

struct ShellFailure {
  bool during_setup;  // the window or web view could not be set up (no display, no web view)
  std::string reason;
};

class Shell {
 public:
  virtual ~Shell() = default;
  // Returns when the last window has closed; a failure otherwise.
  virtual std::optional<ShellFailure> run(const Application& app, const AppContext& context) = 0;
};

// Runs `task` on a new thread with the given stack size and joins it; false when the thread
// cannot be created.
using ThreadRunner = std::function<bool(std::size_t stack_size, std::function<void()> task)>;
bool run_on_thread(std::size_t stack_size, std::function<void()> task);

struct ExitOutcome {
  int status;
  std::string message;  // one line for standard error; empty on a normal end
};

struct RunDependencies {
  Shell& shell;
  std::shared_ptr<SystemOpener> opener;
  ThreadRunner threads = run_on_thread;
  std::function<Result<AppContext>(const Application&)> make_context;
};

// The compiled-in context: embedded assets, resolved permissions, default icon.
Result<AppContext> generated_context(const Application& app);

ExitOutcome run(RunDependencies deps);

// The one line for standard error when the application fails while running; the shell uses it
// too where the failure (losing the display) leaves no way back to main.
std::string running_failure_line(std::string_view reason);

}  // namespace sai
