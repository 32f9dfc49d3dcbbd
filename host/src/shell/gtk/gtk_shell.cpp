#include "gtk_shell.h"

#include <gtk/gtk.h>
#include <libsoup/soup.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "crash_loop.h"
#include "gobject_ptr.h"
#include "log.h"
#include "shell/gtk/display_loss.h"
#include "shell/gtk/startup_env.h"

namespace sai::gtk {
namespace {

// The web view reports that GTK cannot give it GL, which is the set-up chosen in startup_env.h
// (and its acceleration policy is "never" anyway); every other warning goes out as usual.
constexpr char kNoGlNotice[] = "Disabled hardware acceleration because GTK failed to initialize GL";

void on_default_domain_warning(const gchar* domain, GLogLevelFlags level, const gchar* message,
                               gpointer data) noexcept {
  if (message && g_str_has_prefix(message, kNoGlNotice)) return;
  g_log_default_handler(domain, level, message, data);
}

constexpr char kBridgeWorld[] = "sai-bridge";
constexpr char kBridgeHandler[] = "saiHost";

struct ShellState {
  const Application* app;
  const AppContext* context;
  const GtkShellHooks* hooks;
  int open_windows = 0;
  std::optional<ShellFailure> failure;  // ends the event loop early
};

struct WindowState {
  ShellState* shell;
  const WindowConfig* config;
  GtkWindow* window;
  WebKitWebView* view;
  CrashLoopGuard web_process_ends;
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

// Answers every request to the private origin from the asset store, with no
// Content-Security-Policy header; the decompressed bytes belong to the response.
void on_scheme_request(WebKitURISchemeRequest* request, gpointer data) noexcept {
  const auto* shell = static_cast<ShellState*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  if (!in_private_origin(uri ? uri : "")) {
    finish_with_error(request, std::string("not served: ") + (uri ? uri : ""));
    return;
  }
  const char* path = webkit_uri_scheme_request_get_path(request);
  auto served = shell->context->assets.serve(path ? path : "");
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
  auto* shell = static_cast<ShellState*>(data);
  if (--shell->open_windows == 0) gtk_main_quit();
}

WebKitUserContentManager* make_content_manager(const AppContext& context, WindowState* state) {
  auto* manager = webkit_user_content_manager_new();
  const std::string pattern = std::string(private_origin()) + "/*";
  const char* allow[] = {pattern.c_str(), nullptr};
  for (auto source : context.page_scripts) {
    const std::string text(source);
    const UserScriptPtr script(
        webkit_user_script_new(text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr));
    webkit_user_content_manager_add_script(manager, script.get());
  }
  const std::string relay(context.bridge_relay);
  const UserScriptPtr script(webkit_user_script_new_for_world(
      relay.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kBridgeWorld, allow, nullptr));
  webkit_user_content_manager_add_script(manager, script.get());
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kBridgeHandler,
                                                                         kBridgeWorld);
  g_signal_connect(manager, "script-message-with-reply-received::saiHost",
                   G_CALLBACK(on_bridge_message), state);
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

// Hands the window's document to its view: the decompressed bytes under the private origin's URL
// as their base, or a plain request to the scheme handler when the configuration preloads none.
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
  const std::string content_type = served.value().content_type;
  const GBytesPtr bytes = owned_bytes(std::move(served.value().bytes));
  webkit_web_view_load_bytes(state.view, bytes.get(), content_type.c_str(), "UTF-8", url.c_str());
  return std::nullopt;
}

// A new web process starts with an empty page: the document is handed over again exactly as at
// start-up, so the page comes back with its stored language. A process that keeps ending ends
// the run instead of spinning.
gboolean on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                   gpointer data) noexcept {
  auto* state = static_cast<WindowState*>(data);
  ShellState& shell = *state->shell;
  if (state->web_process_ends.record(CrashLoopGuard::Clock::now())) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(state->web_process_ends.window()).count();
    shell.failure = ShellFailure{false, "the web process ended abnormally " +
                                            std::to_string(state->web_process_ends.limit()) +
                                            " times within " + std::to_string(seconds) + " s"};
    gtk_main_quit();
    return TRUE;
  }
  log(LogLevel::kWarning,
      std::string("web process ended (") +
          (reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "memory limit" : "crashed") +
          "); handing the document over again");
  if (auto failure = load_document(*state, {})) {
    shell.failure = ShellFailure{false, failure->reason};
    gtk_main_quit();
  }
  return TRUE;
}

std::optional<ShellFailure> open_window(ShellState& shell, WebKitWebContext* web_context,
                                        const WindowConfig& config, PendingDocument document,
                                        std::vector<std::unique_ptr<WindowState>>& windows) {
  const AppContext& context = *shell.context;
  auto state = std::make_unique<WindowState>(
      WindowState{&shell, &config, nullptr, nullptr, CrashLoopGuard()});

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  state->window = GTK_WINDOW(window);
  gtk_window_set_title(state->window, std::string(config.title).c_str());
  gtk_window_set_default_size(state->window, config.width, config.height);
  gtk_window_set_resizable(state->window, config.resizable);
  gtk_window_set_position(state->window, config.centered ? GTK_WIN_POS_CENTER : GTK_WIN_POS_NONE);
  gtk_window_set_decorated(state->window, config.decorations);
  gtk_window_set_keep_above(state->window, config.always_on_top);
  gtk_window_set_role(state->window, std::string(config.label).c_str());
  const GBytesPtr pixels(g_bytes_new_static(context.icon.rgba.data(), context.icon.rgba.size()));
  GObjectPtr<GdkPixbuf> icon(gdk_pixbuf_new_from_bytes(pixels.get(), GDK_COLORSPACE_RGB, TRUE, 8,
                                                       context.icon.width, context.icon.height,
                                                       context.icon.width * 4));
  gtk_window_set_icon(state->window, icon.get());

  GObjectPtr<WebKitUserContentManager> manager(make_content_manager(context, state.get()));
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context,
                                            "user-content-manager", manager.get(), nullptr));
  state->view = view;
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_javascript(settings, config.page_scripts);
  webkit_settings_set_enable_smooth_scrolling(settings, TRUE);
  // The page is one static document with a few small CSS animations: software rendering draws
  // it as well, and without compositing layers on a GL context the web process needs about
  // 60 MB less (scripts/bench under Xvfb: the tree's PSS went from 302 to 221 MiB).
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  if (!config.zoom_hotkeys)
    g_signal_connect(view, "notify::zoom-level", G_CALLBACK(on_zoom_changed), nullptr);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated),
                   state.get());
  g_signal_connect(view, "close", G_CALLBACK(on_view_close), state.get());
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), state.get());
  g_signal_connect(window, "destroy", G_CALLBACK(on_window_destroy), &shell);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));

  if (auto failure = load_document(*state, std::move(document))) return failure;
  if (config.maximized) gtk_window_maximize(state->window);
  if (config.fullscreen) gtk_window_fullscreen(state->window);
  gtk_widget_show_all(window);
  ++shell.open_windows;
  windows.push_back(std::move(state));
  return std::nullopt;
}

}  // namespace

std::optional<ShellFailure> GtkShell::run(const Application& app, const AppContext& context) {
  // Before any other thread runs: setenv beside a thread that reads the environment is a race.
  apply_startup_environment();
  std::vector<PendingDocument> documents;
  for (const auto& config : context.config->windows)
    documents.push_back(start_serving(context, config));
  g_log_set_handler(nullptr, G_LOG_LEVEL_WARNING, on_default_domain_warning, nullptr);
  const bool opened = gtk_init_check(nullptr, nullptr);
  if (!opened) {
    const char* display = gdk_get_display_arg_name();
    return ShellFailure{true, std::string("cannot open display") +
                                  (display && *display ? std::string(" ") + display : "")};
  }
  if (GdkDisplay* display = gdk_display_get_default())
    end_on_display_loss(running_failure_line(std::string("lost the connection to the display ") +
                                             gdk_display_get_name(display)),
                        kFatalExitStatus);
  g_set_prgname(std::string(context.config->package_name).c_str());
  g_set_application_name(std::string(context.config->product_name).c_str());

  // Local storage lives in a per-user profile named after the application identifier.
  const std::string id(context.config->identifier);
  GCharPtr data_dir(g_build_filename(g_get_user_data_dir(), id.c_str(), nullptr));
  GCharPtr cache_dir(g_build_filename(g_get_user_cache_dir(), id.c_str(), nullptr));
  GObjectPtr<WebKitWebsiteDataManager> data_manager(webkit_website_data_manager_new(
      "base-data-directory", data_dir.get(), "base-cache-directory", cache_dir.get(), nullptr));
  GObjectPtr<WebKitWebContext> web_context(
      webkit_web_context_new_with_website_data_manager(data_manager.get()));
  webkit_web_context_set_cache_model(web_context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

  ShellState shell{&app, &context, &hooks_, 0, std::nullopt};
  webkit_web_context_register_uri_scheme(web_context.get(),
                                         std::string(context.config->origin_scheme).c_str(),
                                         on_scheme_request, &shell, nullptr);

  std::vector<std::unique_ptr<WindowState>> windows;
  for (std::size_t i = 0; i < context.config->windows.size(); ++i)
    if (auto failure = open_window(shell, web_context.get(), context.config->windows[i],
                                   std::move(documents[i]), windows))
      return failure;
  gtk_main();
  return shell.failure;
}

}  // namespace sai::gtk
