// Engine harness: the real application (same run routine, shell, context and opener) with a
// line protocol on standard input and output, for the engine suites and the benchmark.
//
//   sai_engine_harness            runs the embedded application exactly as the executable does
//   sai_engine_harness --empty    the same shell with a one-line document in place of index.html
//                                 (the engine's floor: everything but our page)
//   sai_engine_harness --document FILE
//                                 the same shell serving FILE as index.html (a page assembled from
//                                 a fixture knowledge base); when FILE is an index.html, with the
//                                 files beside it (families, pictures, fonts) as the build packs
//                                 them
//   sai_engine_harness --serve N  no window: times N rounds of serving index.html from the asset
//                                 store against a bare Brotli decode of the same stream and prints
//                                 one JSON line
//
// With a window, one JSON object per line:
//   in:  {"eval": "<async function body>"}  -> out: {"ok": true, "value": ...}
//                                               or {"ok": false, "error": "..."}
//        {"eval": "...", "world": "<name>"} the same in the named script world of the page
//        {"zoom": true}                     -> out: {"zoom": <web view zoom level>}
//        {"close": true}                    -> closes the window as the window manager would
//        {"answer": "wait" | "reload"}      -> answers the bar offered for a page that does not
//                                              answer, as a click on its button would
//   out: {"loaded": "<uri>", "startupEnd": E, "timeOrigin": T, ...} after every finished load,
//        where E is the page's "startup-end" mark in milliseconds since the epoch (null when the
//        page made none) and T the navigation's time origin;
//        {"hangOffered": {"text": ..., "buttons": [...]}} when that bar is shown.
// End of input leaves the window to the test.
#include <brotli/decode.h>
#include <brotli/encode.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app.h"
#include "asset_packer.h"
#include "asset_table.h"
#include "build_io.h"
#include "inline_code.h"
#include "log_output.h"
#include "permissions.h"
#include "shell/gtk/desktop.h"
#include "shell/gtk/hang_offer.h"
#include "window_icon.h"

namespace {

// The mark and the navigation's milestones, in milliseconds since the epoch.
constexpr char kMarkScript[] =
    "(() => { const m = performance.getEntriesByName('startup-end')[0];"
    " const n = performance.getEntriesByType('navigation')[0] || {}; const o = "
    "performance.timeOrigin;"
    " const at = (x) => (typeof x === 'number' && x > 0 ? o + x : null);"
    " return { startupEnd: m ? o + m.startTime : null, timeOrigin: o, responseEnd: "
    "at(n.responseEnd),"
    " domInteractive: at(n.domInteractive) }; })()";

constexpr char kEmptyDocument[] =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title></title></head><body>"
    "<script>performance.mark('startup-end');</script></body></html>";

GtkWindow* g_window = nullptr;
WebKitWebView* g_view = nullptr;
GtkInfoBar* g_hang_bar = nullptr;

void emit(const nlohmann::json& message) {
  const std::string text = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

nlohmann::json to_json(JSCValue* value) {
  if (!value || jsc_value_is_undefined(value)) return nullptr;
  char* text = jsc_value_to_json(value, 0);
  nlohmann::json parsed = text ? nlohmann::json::parse(text, nullptr, false) : nlohmann::json();
  g_free(text);
  return parsed.is_discarded() ? nlohmann::json() : parsed;
}

void on_evaluated(GObject* view, GAsyncResult* result, gpointer) noexcept {
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (!value) {
    emit({{"ok", false}, {"error", error ? error->message : "unknown"}});
    if (error) g_error_free(error);
    return;
  }
  emit({{"ok", true}, {"value", to_json(value)}});
  g_object_unref(value);
}

void run_command(const std::string& line) {
  const auto command = nlohmann::json::parse(line, nullptr, false);
  if (command.is_object() && command.contains("eval") && command["eval"].is_string() && g_view) {
    const std::string body = command["eval"].get<std::string>();
    const auto world_field = command.find("world");
    const std::string world = world_field != command.end() && world_field->is_string()
                                  ? world_field->get<std::string>()
                                  : "";
    webkit_web_view_call_async_javascript_function(g_view, body.c_str(), -1, nullptr,
                                                   world.empty() ? nullptr : world.c_str(), nullptr,
                                                   nullptr, on_evaluated, nullptr);
  } else if (command.is_object() && command.contains("zoom") && g_view) {
    emit({{"zoom", webkit_web_view_get_zoom_level(g_view)}});
  } else if (command.is_object() && command.contains("close") && g_window) {
    gtk_window_close(g_window);
  } else if (command.is_object() && command.contains("answer") && g_hang_bar) {
    gtk_info_bar_response(g_hang_bar, command["answer"] == "reload" ? sai::gtk::HangOffer::kReload
                                                                    : sai::gtk::HangOffer::kWait);
    emit({{"ok", true}, {"value", nullptr}});
  } else {
    emit({{"ok", false}, {"error", "unknown harness command"}});
  }
}

// Reads every complete line the channel holds: its buffer may keep several after one wake-up.
gboolean on_input(GIOChannel* channel, GIOCondition, gpointer) noexcept {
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

void on_mark(GObject* source, GAsyncResult* result, gpointer) noexcept {
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
  nlohmann::json event = value ? to_json(value) : nlohmann::json();
  if (value) g_object_unref(value);
  if (error) g_error_free(error);
  if (!event.is_object()) event = {{"startupEnd", nullptr}};
  const char* uri = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(source));
  event["loaded"] = uri ? uri : "";
  emit(event);
}

void on_load_finished(GtkWindow* window, WebKitWebView* view) {
  if (!g_window) {
    g_window = window;
    g_view = view;
    GIOChannel* input = g_io_channel_unix_new(0);
    g_io_add_watch(input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP), on_input, nullptr);
    g_io_channel_unref(input);
  }
  webkit_web_view_evaluate_javascript(view, kMarkScript, -1, nullptr, nullptr, nullptr, on_mark,
                                      nullptr);
}

void on_hang_offered(GtkWindow*, GtkInfoBar* bar) {
  g_hang_bar = bar;
  nlohmann::json buttons = nlohmann::json::array();
  GList* children = gtk_container_get_children(GTK_CONTAINER(gtk_info_bar_get_action_area(bar)));
  for (GList* item = children; item; item = item->next)
    buttons.push_back(gtk_button_get_label(GTK_BUTTON(item->data)));
  g_list_free(children);
  std::string text;
  GList* content = gtk_container_get_children(GTK_CONTAINER(gtk_info_bar_get_content_area(bar)));
  if (content && GTK_IS_LABEL(content->data)) text = gtk_label_get_text(GTK_LABEL(content->data));
  g_list_free(content);
  emit({{"hangOffered", {{"text", text}, {"buttons", buttons}}}});
}

std::vector<unsigned char> compress(std::string_view text) {
  std::vector<unsigned char> out(BrotliEncoderMaxCompressedSize(text.size()));
  std::size_t size = out.size();
  BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT,
                        text.size(), reinterpret_cast<const uint8_t*>(text.data()), &size,
                        out.data());
  out.resize(size);
  return out;
}

// One document as the build packs index.html: its stream and the hashes of its inline code, which
// the policy allows as it allows the built page's.
asset_packer::PackedAsset pack_document(const std::string& document) {
  asset_packer::PackedAsset asset;
  asset.key = "/index.html";
  const std::vector<unsigned char> stream = compress(document);
  asset.compressed.assign(stream.begin(), stream.end());
  asset.served_size = document.size();
  const asset_packer::InlineCode code = asset_packer::find_inline_code(document);
  for (const auto& text : code.scripts) asset.script_hashes.push_back(asset_packer::csp_hash(text));
  for (const auto& text : code.handlers)
    asset.handler_hashes.push_back(asset_packer::csp_hash(text));
  return asset;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Serving index.html (path resolution, decompression into the response's own buffer, content
// type) against the bare decode of the same stream into a buffer allocated once.
int serve_benchmark(int rounds) {
  const sai::AssetStore store(sai::embedded_asset_table());
  const sai::AssetEntry* entry = store.find("/index.html");
  if (!entry) {
    std::fprintf(stderr, "no index.html in the asset table\n");
    return 1;
  }
  using clock = std::chrono::steady_clock;
  std::vector<unsigned char> buffer(entry->served_size);
  std::vector<double> serve_ms, decode_ms;
  for (int i = 0; i < rounds; ++i) {
    auto start = clock::now();
    std::size_t size = buffer.size();
    BrotliDecoderDecompress(entry->compressed_size, entry->data, &size, buffer.data());
    decode_ms.push_back(std::chrono::duration<double, std::milli>(clock::now() - start).count());
    start = clock::now();
    auto served = store.serve("/index.html");
    serve_ms.push_back(std::chrono::duration<double, std::milli>(clock::now() - start).count());
    if (!served || served.value().bytes.size() != entry->served_size) {
      std::fprintf(stderr, "serving index.html failed\n");
      return 1;
    }
  }
  emit({{"event", "serve"},
        {"rounds", rounds},
        {"compressedBytes", entry->compressed_size},
        {"servedBytes", entry->served_size},
        {"serveMs", serve_ms},
        {"decodeMs", decode_ms},
        {"serveMedianMs", median(serve_ms)},
        {"decodeMedianMs", median(decode_ms)}});
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--serve") return serve_benchmark(argc > 2 ? std::max(1, std::atoi(argv[2])) : 20);

  // The document, and with --document .../index.html the files the page build put beside it.
  static std::vector<asset_packer::PackedAsset> packed;
  if (mode == "--document") {
    if (argc < 3) {
      std::fprintf(stderr, "sai_engine_harness: --document needs a file\n");
      return 2;
    }
    const std::filesystem::path file = argv[2];
    try {
      if (file.filename() == "index.html") {
        packed = asset_packer::pack_folder(file.parent_path());
      } else {
        packed.push_back(pack_document(build_tools::read_file(file, "document")));
      }
    } catch (const std::exception& error) {
      std::fprintf(stderr, "sai_engine_harness: %s\n", error.what());
      return 2;
    }
  } else {
    packed.push_back(pack_document(kEmptyDocument));
  }
  static std::vector<std::vector<std::string_view>> hash_views;
  static std::vector<sai::AssetEntry> table;
  hash_views.reserve(packed.size() * 2);
  for (const auto& asset : packed) {
    hash_views.emplace_back(asset.script_hashes.begin(), asset.script_hashes.end());
    hash_views.emplace_back(asset.handler_hashes.begin(), asset.handler_hashes.end());
    table.push_back({asset.key, reinterpret_cast<const unsigned char*>(asset.compressed.data()),
                     asset.compressed.size(), asset.served_size, hash_views[hash_views.size() - 2],
                     hash_views.back()});
  }

  sai::gtk::ContextFactory make_context = sai::generated_context;
  if (mode == "--empty" || mode == "--document")
    make_context = [](const sai::Application& app) {
      return sai::build_context({
          .config = &sai::app_config(),
          .assets = table,
          .permissions = sai::resolved_permissions(),
          .plugin_scripts = app.plugin_page_scripts(),
          .icon = sai::default_window_icon(),
      });
    };
  sai::install_log_output({});
  return sai::gtk::run_desktop(
      make_context, {.on_load_finished = on_load_finished, .on_hang_offered = on_hang_offered});
}
