// Engine harness: the real application (same run routine, shell, context and opener) with a
// line protocol on standard input and output so tests can evaluate script in its page.
//   in:  {"eval": "<async function body>"}  -> out: {"ok": true, "value": ...} or {"ok": false, "error": "..."}
//        {"zoom": true}                     -> out: {"zoom": <web view zoom level>}
//        {"close": true}                    -> closes the window as the window manager would
//   out: {"loaded": "<uri>"} after every finished load
#include <gio/gio.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "app.h"
#include "shell/gtk/gio_opener.h"
#include "shell/gtk/gtk_shell.h"

namespace {

GtkWindow* g_window = nullptr;
WebKitWebView* g_view = nullptr;

void emit(const nlohmann::json& message) {
  std::cout << message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
}

void on_evaluated(GObject* view, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (!value) {
    emit({{"ok", false}, {"error", error ? error->message : "unknown"}});
    if (error) g_error_free(error);
    return;
  }
  nlohmann::json out = {{"ok", true}, {"value", nullptr}};
  if (!jsc_value_is_undefined(value)) {
    char* json = jsc_value_to_json(value, 0);
    if (json) out["value"] = nlohmann::json::parse(json, nullptr, false);
    g_free(json);
  }
  g_object_unref(value);
  emit(out);
}

void run_command(const std::string& line) {
  const auto command = nlohmann::json::parse(line, nullptr, false);
  if (command.is_object() && command.contains("eval") && command["eval"].is_string() && g_view) {
    const std::string body = command["eval"].get<std::string>();
    webkit_web_view_call_async_javascript_function(g_view, body.c_str(), -1, nullptr, nullptr,
                                                   nullptr, nullptr, on_evaluated, nullptr);
  } else if (command.is_object() && command.contains("zoom") && g_view) {
    emit({{"zoom", webkit_web_view_get_zoom_level(g_view)}});
  } else if (command.is_object() && command.contains("close") && g_window) {
    gtk_window_close(g_window);
  } else {
    emit({{"ok", false}, {"error", "unknown harness command"}});
  }
}

// Reads every complete line the channel holds: its buffer may keep several after one wake-up.
gboolean on_input(GIOChannel* channel, GIOCondition, gpointer) {
  for (;;) {
    gchar* line = nullptr;
    const GIOStatus status = g_io_channel_read_line(channel, &line, nullptr, nullptr, nullptr);
    if (status == G_IO_STATUS_NORMAL && line) {
      run_command(line);
      g_free(line);
      if (!(g_io_channel_get_buffer_condition(channel) & G_IO_IN)) return TRUE;
      continue;
    }
    g_free(line);
    return status == G_IO_STATUS_AGAIN;  // end of input: leave the window to the test
  }
}

}  // namespace

int main() {
  sai::gtk::GtkShell shell({.on_load_finished = [](GtkWindow* window, WebKitWebView* view) {
    if (!g_window) {
      g_window = window;
      g_view = view;
      GIOChannel* input = g_io_channel_unix_new(0);
      g_io_add_watch(input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP), on_input, nullptr);
      g_io_channel_unref(input);
    }
    const char* uri = webkit_web_view_get_uri(view);
    emit({{"loaded", uri ? uri : ""}});
  }});
  const auto outcome = sai::run({
      .shell = shell,
      .opener = std::make_shared<sai::gtk::GioOpener>(),
      .threads = sai::run_on_thread,
      .make_context = sai::generated_context,
  });
  if (!outcome.message.empty()) std::fprintf(stderr, "%s\n", outcome.message.c_str());
  return outcome.status;
}
