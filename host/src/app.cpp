/*
 * Assembles the application from its plug-ins and command handler, builds its context on a thread
 * with a large stack, then hands both to the shell and turns each failure into an exit outcome.
 * run_on_thread passes the task to the thread by address, so it joins before returning and the
 * task outlives the thread. Status 0 with an empty message means the shell returned without a
 * failure.
 */
#include "app.h"

#include <pthread.h>

#include <optional>

#include "commands.h"
#include "nut/nut_plugin.h"
#include "profile.h"

namespace sai {
namespace {

// Thread entry point; the argument is the std::function that lives in run_on_thread's frame.
void* run_task(void* task) {
  (*static_cast<std::function<void()>*>(task))();
  return nullptr;
}

}  // namespace

bool run_on_thread(std::size_t stack_size, std::function<void()> task) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_t thread;
  // The stack size is set before the thread is created; if setting it fails, the && skips
  // pthread_create and there is no thread to join.
  const bool created = pthread_attr_setstacksize(&attributes, stack_size) == 0 &&
                       pthread_create(&thread, &attributes, run_task, &task) == 0;
  pthread_attr_destroy(&attributes);
  // Joining here is what keeps &task valid for as long as the thread runs.
  if (created) pthread_join(thread, nullptr);
  return created;
}

ExitOutcome run(RunDependencies deps) {
  AppBuilder builder;
  builder.plugin(std::make_unique<AppInfoPlugin>());
  builder.plugin(
      std::make_unique<OpenerPlugin>(deps.opener, app_config().opener_link_click_script));
  builder.plugin(std::make_unique<nut::NutPlugin>(
      nullptr, nullptr, nut::choices_file(profile_dir(app_config().identifier))));
  builder.invoke_handler(handle_app_command);
  const Application app = builder.build();

  std::optional<Result<AppContext>> context;
  // context is only assigned inside the task, so it stays empty if the task never ran; the started
  // flag and the optional are both checked.
  const bool started = deps.threads(kContextThreadStack, [&] { context = deps.make_context(app); });
  if (!started) return {kFatalExitStatus, "unable to create thread with 8MiB stack"};
  // An empty optional means the task did not assign; an optional holding an error carries the
  // context's own message.
  if (!context || !*context)
    return {kFatalExitStatus, "the generated application context failed during creation: " +
                                  (context ? context->error().message : std::string("no context"))};

  // Setup failures and running failures share status 101 but get different prefixes on the line.
  if (auto failure = deps.shell.run(app, context->value())) {
    if (failure->during_setup) return {kFatalExitStatus, "Failed to setup app: " + failure->reason};
    return {kFatalExitStatus, running_failure_line(failure->reason)};
  }
  return {0, ""};
}

std::string running_failure_line(std::string_view reason) {
  return "error while running the application: " + std::string(reason);
}

}  // namespace sai
