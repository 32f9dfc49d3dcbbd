// Start-up: the context is built on an 8 MiB thread before the shell runs, and every failure
// path ends with status 101 and its one line; the compiled-in context holds together.
#include <gtest/gtest.h>
#include <pthread.h>

#include <string>
#include <vector>

#include "app.h"
#include "asset_table.h"
#include "null_opener.h"
#include "page_scripts.h"

namespace sai {
namespace {

using test_support::NullOpener;

// Stands in for the window shell. It logs that it ran, keeps the page scripts it was handed, and
// returns whatever failure the case set, so no display is needed.
class FakeShell : public Shell {
 public:
  // Left empty, run sees success. A case sets it to make the shell fail.
  std::optional<ShellFailure> failure;
  // Points at the harness's event log once run_app wires it up. While it is null, the shell logs
  // nothing.
  std::vector<std::string>* events = nullptr;
  std::vector<std::string_view> scripts_seen;
  std::optional<ShellFailure> run(const Application&, const AppContext& context) override {
    if (events) events->push_back("shell");
    scripts_seen = context.page_scripts;
    return failure;
  }
};

struct Harness {
  FakeShell shell;
  std::vector<std::string> events;
  std::size_t stack_size = 0;
  bool thread_created = true;
  bool context_fails = false;

  // Each call appends to the same events vector, so a second call on one harness would mix its
  // events with the first. The tests below build a fresh harness for every run.
  ExitOutcome run_app() {
    shell.events = &events;
    return run({
        .shell = shell,
        .opener = std::make_shared<NullOpener>(),
        .threads =
            [this](std::size_t stack, std::function<void()> task) {
              stack_size = stack;
              if (!thread_created) return false;
              events.push_back("thread");
              task();
              return true;
            },
        .make_context = [this](const Application& app) -> Result<AppContext> {
          events.push_back("context");
          if (context_fails) return Error{"table broken"};
          return generated_context(app);
        },
    });
  }
};

TEST(Startup, BuildsTheContextOnAnEightMiBThreadThenRunsTheShell) {
  Harness h;
  const auto outcome = h.run_app();
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.message, "");
  // 8 MiB is 8 × 1024 × 1024 = 8,388,608 bytes, the size run must ask the thread factory for.
  EXPECT_EQ(h.stack_size, 8u * 1024 * 1024);
  // The context is built inside the task, after the thread starts, and the shell runs only once
  // the context exists.
  EXPECT_EQ(h.events, (std::vector<std::string>{"thread", "context", "shell"}));
  // Page API object first, then the opener's API and its link-click script, then the freeze.
  EXPECT_EQ(h.shell.scripts_seen,
            (std::vector<std::string_view>{page_api_script(), opener_api_script(),
                                           link_click_script(), page_api_seal_script()}));
}

TEST(Startup, EveryFailureEndsWithStatus101AndOneLine) {
  struct Case {
    std::string name;
    std::function<void(Harness&)> arrange;
    std::string message;
    std::vector<std::string> events;
  };
  // The events show where run stops. A refused thread leaves the log empty because the task never
  // runs, and a failed context keeps the shell from running.
  const std::vector<Case> cases = {
      {"thread not created",
       [](Harness& h) { h.thread_created = false; },
       "unable to create thread with 8MiB stack",
       {}},
      {"context fails",
       [](Harness& h) { h.context_fails = true; },
       "the generated application context failed during creation: table broken",
       {"thread", "context"}},
      {"no display",
       [](Harness& h) {
         // With the flag set, the shell's text gets the set-up prefix. With it clear, as in the
         // next case, it gets the running prefix.
         h.shell.failure = ShellFailure{true, "cannot open display"};
       },
       "Failed to setup app: cannot open display",
       {"thread", "context", "shell"}},
      {"running fails",
       [](Harness& h) {
         h.shell.failure = ShellFailure{false, "web view lost"};
       },
       "error while running the application: web view lost",
       {"thread", "context", "shell"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    c.arrange(h);
    const auto outcome = h.run_app();
    EXPECT_EQ(outcome.status, 101);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(outcome.message.find('\n'), std::string::npos);
    EXPECT_EQ(h.events, c.events);
  }
}

TEST(Startup, RunOnThreadGivesTheTaskItsOwnThreadAndStack) {
  std::size_t stack = 0;
  pthread_t thread{};
  // Uses the real thread starter, unlike the harness, and reads the stack size back from inside
  // the task.
  const bool created = run_on_thread(kContextThreadStack, [&] {
    thread = pthread_self();
    pthread_attr_t attributes;
    // pthread_getattr_np is a GNU extension that fills the attributes of a running thread, and
    // they must be destroyed after use.
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &stack);
    pthread_attr_destroy(&attributes);
  });
  ASSERT_TRUE(created);
  EXPECT_FALSE(pthread_equal(thread, pthread_self()));
  // The check is at least, not equal, because the stack the system reports may be rounded up from
  // the size asked for.
  EXPECT_GE(stack, kContextThreadStack);
  EXPECT_FALSE(run_on_thread(1, [] {})) << "a stack below the system minimum cannot be created";
}

// Each case breaks one part of an otherwise valid set. The last line checks that the unbroken set
// builds.
TEST(Context, RefusesPartsThatDoNotFit) {
  static const unsigned char kIndex[] = {0};
  static const AssetEntry kOnlyIndex[] = {{"/index.html", kIndex, 1, 1}};
  static const AssetEntry kNoIndex[] = {{"/other.html", kIndex, 1, 1}};
  static const WindowPermissions kMain[] = {{"main", {}, {}, {}}};
  static const WindowPermissions kOther[] = {{"other", {}, {}, {}}};
  // 32 × 32 pixels × 4 bytes each gives 4096 zeroed bytes. The smaller icon views only the first
  // 16 × 16 × 4 = 1024 of them.
  static const unsigned char kPixels[32 * 32 * 4] = {};
  const WindowIcon icon{32, 32, kPixels};
  const WindowIcon small{16, 16, std::span(kPixels, 16 * 16 * 4)};

  const struct {
    std::string name;
    ContextParts parts;
    std::string error;
  } cases[] = {
      {"document missing", {&app_config(), kNoIndex, kMain, {}, icon}, "does not hold"},
      {"no grant", {&app_config(), kOnlyIndex, kOther, {}, icon}, "no permission grant"},
      {"icon size", {&app_config(), kOnlyIndex, kMain, {}, small}, "32 x 32"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto context = build_context(c.parts);
    ASSERT_FALSE(context);
    EXPECT_NE(context.error().message.find(c.error), std::string::npos) << context.error().message;
  }
  EXPECT_TRUE(build_context({&app_config(), kOnlyIndex, kMain, {}, icon}));
}

TEST(Context, CompiledInConfigurationAndIcon) {
  const AppConfig& config = app_config();
  ASSERT_EQ(config.windows.size(), 1u);
  const WindowConfig& main = config.windows[0];
  EXPECT_EQ(main.label, "main");
  EXPECT_EQ(main.title, "sai-velquor-orvane");
  EXPECT_EQ(main.width, 800);
  EXPECT_EQ(main.height, 600);
  EXPECT_FALSE(main.centered);
  EXPECT_TRUE(main.resizable);
  EXPECT_FALSE(main.zoom_hotkeys);
  EXPECT_EQ(config.version, SAI_VERSION);

  const WindowIcon icon = default_window_icon();
  // 4096 bytes is 32 × 32 × 4, the icon size that build_context accepts.
  EXPECT_EQ(icon.rgba.size(), 4096u);
  EXPECT_TRUE(
      std::any_of(icon.rgba.begin(), icon.rgba.end(), [](unsigned char b) { return b != 0; }));
}

// Only the exact scheme and host count. A host that merely begins with localhost, another scheme
// or host, and the empty string all fall outside.
TEST(Context, PrivateOriginMatchesOnlyItsOwnDocuments) {
  const struct {
    std::string url;
    bool inside;
  } cases[] = {
      {"app://localhost/index.html", true}, {"app://localhost", true},
      {"app://localhost/", true},           {"app://localhost.evil.example/index.html", false},
      {"app://localhostx/", false},         {"https://localhost/", false},
      {"app://other/index.html", false},    {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(in_private_origin(c.url), c.inside) << c.url;
  EXPECT_EQ(private_origin(), std::string(app_config().origin_scheme) + "://localhost");
}

}  // namespace
}  // namespace sai
