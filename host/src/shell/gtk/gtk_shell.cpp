#include "gtk_shell.h"

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <sys/resource.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "address_space.h"
#include "content_policy.h"
#include "crash_loop.h"
#include "host_texts.h"
#include "log.h"
#include "page_scripts.h"
#include "shell/gtk/clipboard_keeper.h"
#include "shell/gtk/display_loss.h"
#include "shell/gtk/gobject_ptr.h"
#include "shell/gtk/hang_offer.h"
#include "shell/gtk/history_keys.h"
#include "shell/gtk/signal_connection.h"
#include "shell/gtk/single_instance.h"
#include "shell/gtk/startup_env.h"

namespace sai::gtk {
namespace {

constexpr char kBridgeWorld[] = "sai-bridge";
constexpr char kBridgeHandler[] = "saiHost";
constexpr char kLanguageHandler[] = "saiPageLanguage";

struct ShellState {
  const Application* app;
  const AppContext* context;
  const GtkShellHooks* hooks;
  int open_windows = 0;
  std::optional<ShellFailure> failure;  // ends the event loop early
};

// Owned by the shell's run; its signal connections go first when it goes, so no handler runs
// on it afterwards, and a window still open (a run that ends on a failure) is destroyed with it.
struct WindowState {
  ShellState* shell;
  const WindowConfig* config;
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  CrashLoopGuard web_process_ends;
  std::optional<std::string> page_language;  // what the page last said it shows
  bool destroyed = false;
  std::unique_ptr<HangOffer> hang_offer;
  std::vector<SignalConnection> signals;

  WindowState(ShellState* shell_state, const WindowConfig* window_config)
      : shell(shell_state), config(window_config) {}
  WindowState(const WindowState&) = delete;
  WindowState& operator=(const WindowState&) = delete;
  ~WindowState() {
    signals.clear();
    hang_offer.reset();
    if (window && !destroyed) gtk_widget_destroy(GTK_WIDGET(window));
  }
};

GBytesPtr owned_bytes(std::vector<unsigned char> bytes) {
  auto owner = std::make_unique<std::vector<unsigned char>>(std::move(bytes));
  const auto data = owner->data();
  const auto size = owner->size();
  return GBytesPtr(g_bytes_new_with_free_func(
      data, size, [](gpointer p) { delete static_cast<std::vector<unsigned char>*>(p); },
      owner.release()));
}

void finish_with_error(WebKitURISchemeRequest* request, const std::string& message) {
  GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message.c_str()));
  webkit_uri_scheme_request_finish_error(request, error.get());
}

// Answers every request to the private origin from the asset store, documents with their
// Content-Security-Policy; the decompressed bytes belong to the response. `data` is the
// application context, which outlives the web context and every turn of the event loop.
void on_scheme_request(WebKitURISchemeRequest* request, gpointer data) noexcept {
  const auto* context = static_cast<const AppContext*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  if (!in_private_origin(uri ? uri : "")) {
    finish_with_error(request, std::string("not served: ") + (uri ? uri : ""));
    return;
  }
  const char* path = webkit_uri_scheme_request_get_path(request);
  auto served = context->assets.serve(path ? path : "");
  if (!served) {
    finish_with_error(request, served.error().message);
    return;
  }
  const std::string content_type = served.value().content_type;
  const gint64 size = static_cast<gint64>(served.value().bytes.size());
  const GBytesPtr bytes = owned_bytes(std::move(served.value().bytes));
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
  webkit_uri_scheme_response_set_content_type(response.get(), content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", content_type.c_str());
  if (!served.value().content_security_policy.empty())
    soup_message_headers_append(headers, "Content-Security-Policy",
                                served.value().content_security_policy.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// The length of a JavaScript string without converting it: a message over the cap is refused
// before it costs a copy of its own size.
double string_length(JSCValue* value) {
  GObjectPtr<JSCValue> length(jsc_value_object_get_property(value, "length"));
  return length && jsc_value_is_number(length.get()) ? jsc_value_to_double(length.get()) : 0;
}

// Answers one bridge call, now or when an operation that waits on the system finishes.
ReplySink reply_sink(WebKitScriptMessageReply* reply, JSCContext* context) {
  auto owned_reply =
      std::make_shared<ScriptMessageReplyPtr>(webkit_script_message_reply_ref(reply));
  auto owned_context =
      std::make_shared<GObjectPtr<JSCContext>>(static_cast<JSCContext*>(g_object_ref(context)));
  return [owned_reply, owned_context](Reply result) {
    if (!result) {
      webkit_script_message_reply_return_error_message(owned_reply->get(),
                                                       result.error().message.c_str());
      return;
    }
    const std::string json =
        result.value().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    GObjectPtr<JSCValue> answer(jsc_value_new_string(owned_context->get(), json.c_str()));
    webkit_script_message_reply_return_value(owned_reply->get(), answer.get());
  };
}

// The relay that posts here exists only in the top document of the private origin; the view's
// URI is checked as well, so a page the view navigated to is never served.
gboolean on_bridge_message(WebKitUserContentManager*, JSCValue* value,
                           WebKitScriptMessageReply* reply, gpointer data) noexcept {
  const auto* state = static_cast<WindowState*>(data);
  const char* uri = webkit_web_view_get_uri(state->view);
  if (!in_private_origin(uri ? uri : "")) {
    log(LogLevel::kWarning, std::string("bridge message from ") + (uri ? uri : "?") + " dropped");
    webkit_script_message_reply_return_error_message(reply, "the host does not answer this page");
    return TRUE;
  }
  if (!jsc_value_is_string(value)) {
    webkit_script_message_reply_return_error_message(reply, "bridge message is not a text");
    return TRUE;
  }
  // Each UTF-16 unit is at least one byte of UTF-8, so a longer string is over the cap.
  if (string_length(value) > static_cast<double>(kMaxBridgeMessageBytes)) {
    webkit_script_message_reply_return_error_message(reply, "bridge message is too large");
    return TRUE;
  }
  GCharPtr text(jsc_value_to_string(value));
  const CallContext call{state->config->label, state->shell->context->permissions};
  state->shell->app->handle_message(text.get(), call,
                                    reply_sink(reply, jsc_value_get_context(value)));
  return TRUE;
}

void on_zoom_changed(WebKitWebView* view, GParamSpec*, gpointer) noexcept {
  if (webkit_web_view_get_zoom_level(view) != 1.0) webkit_web_view_set_zoom_level(view, 1.0);
}

// Files dropped on the window would navigate the view to them; the shell takes them instead.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) noexcept {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(navigation);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (uri && g_str_has_prefix(uri, "file:")) {
    log(LogLevel::kInfo, std::string("file dropped on the window: ") + uri);
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

// The host never opens a second window.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) noexcept { return nullptr; }

void on_view_close(WebKitWebView*, gpointer data) noexcept {
  gtk_widget_destroy(GTK_WIDGET(static_cast<WindowState*>(data)->window));
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) noexcept {
  const auto* state = static_cast<WindowState*>(data);
  if (event == WEBKIT_LOAD_FINISHED && state->shell->hooks->on_load_finished)
    state->shell->hooks->on_load_finished(state->window, view);
}

void on_window_destroy(GtkWidget*, gpointer data) noexcept {
  auto* state = static_cast<WindowState*>(data);
  state->destroyed = true;
  if (--state->shell->open_windows > 0) return;
  // While the view is still there: what it put on the clipboard may go with it.
  keep_clipboard_after_exit();
  gtk_main_quit();
}

// The page's language, for the host's own texts; only the private origin's top document can
// send it (the script that does lives in the host's world there).
gboolean on_page_language(WebKitUserContentManager*, JSCValue* value,
                          WebKitScriptMessageReply* reply, gpointer data) noexcept {
  auto* state = static_cast<WindowState*>(data);
  const char* uri = webkit_web_view_get_uri(state->view);
  if (in_private_origin(uri ? uri : "") && jsc_value_is_string(value)) {
    GCharPtr text(jsc_value_to_string(value));
    if (host_texts_for(text.get())) state->page_language = text.get();
  }
  GObjectPtr<JSCValue> nothing(jsc_value_new_null(jsc_value_get_context(value)));
  webkit_script_message_reply_return_value(reply, nothing.get());
  return TRUE;
}

void add_script(WebKitUserContentManager* manager, std::string_view source, const char* world,
                const char* const* allow) {
  const std::string text(source);
  const UserScriptPtr script(
      world ? webkit_user_script_new_for_world(text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world,
                                               allow, nullptr)
            : webkit_user_script_new(text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                     WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr));
  webkit_user_content_manager_add_script(manager, script.get());
}

GObjectPtr<WebKitUserContentManager> make_content_manager(const AppContext& context,
                                                          WindowState& state) {
  GObjectPtr<WebKitUserContentManager> manager(webkit_user_content_manager_new());
  const std::string pattern = std::string(private_origin()) + "/*";
  const char* allow[] = {pattern.c_str(), nullptr};
  for (auto source : context.page_scripts) add_script(manager.get(), source, nullptr, allow);
  add_script(manager.get(), context.bridge_relay, kBridgeWorld, allow);
  add_script(manager.get(), page_language_script(), kBridgeWorld, allow);
  for (const char* handler : {kBridgeHandler, kLanguageHandler})
    webkit_user_content_manager_register_script_message_handler_with_reply(manager.get(), handler,
                                                                           kBridgeWorld);
  state.signals.emplace_back(manager.get(), "script-message-with-reply-received::saiHost",
                             G_CALLBACK(on_bridge_message), &state);
  state.signals.emplace_back(manager.get(), "script-message-with-reply-received::saiPageLanguage",
                             G_CALLBACK(on_page_language), &state);
  return manager;
}

// The document of a window, decompressed on a helper thread while the toolkit and the web
// context start, so that the web view can take it as soon as it exists.
using PendingDocument = std::future<Result<ServedAsset>>;

PendingDocument start_serving(const AppContext& context, const WindowConfig& config) {
  if (!context.config->preload_document) return {};
  return std::async(std::launch::async, [&context, path = "/" + std::string(config.document)] {
    return context.assets.serve(path);
  });
}

// Hands the window's document to its view: the decompressed text under the private origin's URL,
// or a plain request to the scheme handler when the configuration preloads none. Handed over as
// alternate HTML, not as bytes: WebKit keeps a document loaded from bytes out of the session
// history, and there `history.pushState` does nothing, while the page keeps its diagnoses as
// history entries.
std::optional<ShellFailure> load_document(WindowState& state, PendingDocument document) {
  const std::string url = std::string(private_origin()) + "/" + std::string(state.config->document);
  if (!state.shell->context->config->preload_document) {
    webkit_web_view_load_uri(state.view, url.c_str());
    return std::nullopt;
  }
  auto served = document.valid()
                    ? document.get()
                    : state.shell->context->assets.serve("/" + std::string(state.config->document));
  if (!served) return ShellFailure{true, served.error().message};
  // The engine copies the text before the call returns; it reads it as UTF-8, which the page is.
  auto& text = served.value().bytes;
  text.push_back('\0');
  webkit_web_view_load_alternate_html(state.view, reinterpret_cast<const char*>(text.data()),
                                      url.c_str(), url.c_str());
  return std::nullopt;
}

// A new web process starts with an empty page: the document is handed over again exactly as at
// start-up, so the page comes back with its stored language. A process that keeps ending ends
// the run instead of spinning.
gboolean on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                   gpointer data) noexcept {
  auto* state = static_cast<WindowState*>(data);
  ShellState& shell = *state->shell;
  // Ended on purpose (the user chose to reload a page that did not answer): not a crash.
  const bool on_purpose = reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API;
  if (!on_purpose && state->web_process_ends.record(CrashLoopGuard::Clock::now())) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(state->web_process_ends.window()).count();
    shell.failure = ShellFailure{false, "the web process ended abnormally " +
                                            std::to_string(state->web_process_ends.limit()) +
                                            " times within " + std::to_string(seconds) + " s"};
    gtk_main_quit();
    return TRUE;
  }
  log(on_purpose ? LogLevel::kInfo : LogLevel::kWarning,
      std::string("web process ended (") +
          (on_purpose                                           ? "ended for a reload"
           : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "memory limit"
                                                                : "crashed") +
          "); handing the document over again");
  if (auto failure = load_document(*state, {})) {
    shell.failure = ShellFailure{false, failure->reason};
    gtk_main_quit();
  }
  return TRUE;
}

// The window with its fixed caption, size and icon; `window` in the state points to it.
void make_window(WindowState& state, const AppContext& context) {
  const WindowConfig& config = *state.config;
  state.window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(state.window, std::string(config.title).c_str());
  gtk_window_set_default_size(state.window, config.width, config.height);
  gtk_window_set_resizable(state.window, config.resizable);
  gtk_window_set_position(state.window, config.centered ? GTK_WIN_POS_CENTER : GTK_WIN_POS_NONE);
  gtk_window_set_decorated(state.window, config.decorations);
  gtk_window_set_keep_above(state.window, config.always_on_top);
  gtk_window_set_role(state.window, std::string(config.label).c_str());
  const GBytesPtr pixels(g_bytes_new_static(context.icon.rgba.data(), context.icon.rgba.size()));
  GObjectPtr<GdkPixbuf> icon(gdk_pixbuf_new_from_bytes(pixels.get(), GDK_COLORSPACE_RGB, TRUE, 8,
                                                       context.icon.width, context.icon.height,
                                                       context.icon.width * 4));
  gtk_window_set_icon(state.window, icon.get());
}

// The view of the window's document, with the document's policy as its default one: a document
// handed over as bytes comes with no response headers to carry it.
WebKitWebView* make_view(WindowState& state, WebKitWebContext* web_context) {
  const AppContext& context = *state.shell->context;
  const WindowConfig& config = *state.config;
  GObjectPtr<WebKitUserContentManager> manager(make_content_manager(context, state));
  const AssetEntry* document = context.assets.resolve("/" + std::string(config.document));
  const std::string policy = document ? content_security_policy(*document) : std::string();
  auto* view = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, "user-content-manager", manager.get(),
      "default-content-security-policy", policy.empty() ? nullptr : policy.c_str(), nullptr));
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_javascript(settings, config.page_scripts);
  webkit_settings_set_enable_smooth_scrolling(settings, TRUE);
  // The page is one static document with a few small CSS animations: software rendering draws
  // it as well, and without compositing layers on a GL context the web process needs about
  // 60 MB less (scripts/bench under Xvfb: the tree's PSS went from 302 to 221 MiB).
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  return view;
}

void connect_window(WindowState& state) {
  // These reach no state of the window.
  if (!state.config->zoom_hotkeys)
    g_signal_connect(state.view, "notify::zoom-level", G_CALLBACK(on_zoom_changed), nullptr);
  g_signal_connect(state.view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(state.view, "create", G_CALLBACK(on_create), nullptr);
  bind_history_keys(state.window, state.view);
  auto& signals = state.signals;
  signals.emplace_back(state.view, "web-process-terminated", G_CALLBACK(on_web_process_terminated),
                       &state);
  signals.emplace_back(state.view, "close", G_CALLBACK(on_view_close), &state);
  signals.emplace_back(state.view, "load-changed", G_CALLBACK(on_load_changed), &state);
  signals.emplace_back(state.window, "destroy", G_CALLBACK(on_window_destroy), &state);
}

// The texts of the bar offered for a page that does not answer: in the page's language, or the
// user's.
const HostTexts& texts_for(const WindowState& state) {
  std::vector<std::string_view> locales;
  for (const char* const* name = g_get_language_names(); *name; ++name) locales.emplace_back(*name);
  return host_texts(
      state.page_language ? std::optional<std::string_view>(*state.page_language) : std::nullopt,
      locales);
}

std::optional<ShellFailure> open_window(ShellState& shell, WebKitWebContext* web_context,
                                        const WindowConfig& config, PendingDocument document,
                                        std::vector<std::unique_ptr<WindowState>>& windows) {
  auto state = std::make_unique<WindowState>(&shell, &config);
  WindowState& window = *state;
  make_window(window, *shell.context);
  window.view = make_view(window, web_context);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(window.window), box);
  window.hang_offer = std::make_unique<HangOffer>(
      window.view, GTK_BOX(box),
      HangOfferActions{
          .texts = [&window]() -> const HostTexts& { return texts_for(window); },
          .reload = [&window] { webkit_web_view_terminate_web_process(window.view); },
          .shown = shell.hooks->on_hang_offered ? [hook = shell.hooks->on_hang_offered, &window](
                                                      GtkInfoBar* bar) { hook(window.window, bar); }
                                                : std::function<void(GtkInfoBar*)>(),
      });
  gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(window.view), TRUE, TRUE, 0);
  connect_window(window);
  windows.push_back(std::move(state));

  if (auto failure = load_document(window, std::move(document))) return failure;
  if (config.maximized) gtk_window_maximize(window.window);
  if (config.fullscreen) gtk_window_fullscreen(window.window);
  gtk_widget_show_all(GTK_WIDGET(window.window));
  ++shell.open_windows;
  return std::nullopt;
}

// Local storage lives in a per-user profile named after the application identifier.
GObjectPtr<WebKitWebContext> make_web_context(const AppContext& context) {
  const std::string id(context.config->identifier);
  GCharPtr data_dir(g_build_filename(g_get_user_data_dir(), id.c_str(), nullptr));
  GCharPtr cache_dir(g_build_filename(g_get_user_cache_dir(), id.c_str(), nullptr));
  log(LogLevel::kDebug, std::string("profile: ") + data_dir.get());
  GObjectPtr<WebKitWebsiteDataManager> data_manager(webkit_website_data_manager_new(
      "base-data-directory", data_dir.get(), "base-cache-directory", cache_dir.get(), nullptr));
  GObjectPtr<WebKitWebContext> web_context(
      webkit_web_context_new_with_website_data_manager(data_manager.get()));
  webkit_web_context_set_cache_model(web_context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  webkit_web_context_register_uri_scheme(
      web_context.get(), std::string(context.config->origin_scheme).c_str(), on_scheme_request,
      const_cast<AppContext*>(&context), nullptr);
  return web_context;
}

std::optional<std::uint64_t> address_space_limit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  return static_cast<std::uint64_t>(limit.rlim_cur);
}

std::optional<ShellFailure> open_display() {
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* display = gdk_get_display_arg_name();
    return ShellFailure{true, std::string("cannot open display") +
                                  (display && *display ? std::string(" ") + display : "")};
  }
  if (GdkDisplay* display = gdk_display_get_default())
    end_on_display_loss(running_failure_line(std::string("lost the connection to the display ") +
                                             gdk_display_get_name(display)),
                        kFatalExitStatus);
  return std::nullopt;
}

}  // namespace

std::optional<ShellFailure> GtkShell::run(const Application& app, const AppContext& context) {
  if (auto shortfall = address_space_shortfall(address_space_limit()))
    return ShellFailure{true, *shortfall};
  // Before any other thread runs: setenv beside a thread that reads the environment is a race.
  apply_startup_environment();
  std::vector<PendingDocument> documents;
  for (const auto& config : context.config->windows)
    documents.push_back(start_serving(context, config));
  if (auto failure = open_display()) return failure;
  g_set_prgname(std::string(context.config->package_name).c_str());
  g_set_application_name(std::string(context.config->product_name).c_str());

  // Declared in the order they may go: the instance's handler reaches the windows, the windows
  // reach the shell's state.
  ShellState shell{&app, &context, &hooks_, 0, std::nullopt};
  std::vector<std::unique_ptr<WindowState>> windows;
  // A second launch hands over to the first before it costs anything more.
  std::optional<SingleInstance> instance =
      SingleInstance::claim(std::string(context.config->identifier));
  if (!instance) return std::nullopt;

  GObjectPtr<WebKitWebContext> web_context = make_web_context(context);
  for (std::size_t i = 0; i < context.config->windows.size(); ++i)
    if (auto failure = open_window(shell, web_context.get(), context.config->windows[i],
                                   std::move(documents[i]), windows))
      return failure;
  instance->on_activated([&windows] {
    for (const auto& window : windows)
      if (!window->destroyed) gtk_window_present(window->window);
  });
  gtk_main();
  return shell.failure;
}

}  // namespace sai::gtk
