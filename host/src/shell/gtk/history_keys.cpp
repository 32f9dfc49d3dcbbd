#include "shell/gtk/history_keys.h"

#include "config.h"

namespace sai::gtk {
namespace {

enum class HistoryStep { kNone, kBack, kForward };

// Alt alone with the arrows, as browsers have it; the dedicated keys with no modifier.
HistoryStep step_for_key(const GdkEventKey& event) {
  const auto held =
      static_cast<GdkModifierType>(event.state & gtk_accelerator_get_default_mod_mask());
  if (held == GDK_MOD1_MASK) {
    if (event.keyval == GDK_KEY_Left || event.keyval == GDK_KEY_KP_Left) return HistoryStep::kBack;
    if (event.keyval == GDK_KEY_Right || event.keyval == GDK_KEY_KP_Right)
      return HistoryStep::kForward;
  }
  if (held == 0 && event.keyval == GDK_KEY_Back) return HistoryStep::kBack;
  if (held == 0 && event.keyval == GDK_KEY_Forward) return HistoryStep::kForward;
  return HistoryStep::kNone;
}

// X numbers the side buttons 8 (back) and 9 (forward).
HistoryStep step_for_button(guint button) {
  if (button == 8) return HistoryStep::kBack;
  if (button == 9) return HistoryStep::kForward;
  return HistoryStep::kNone;
}

// Steps only to an entry of the private origin: the page's own entries, never a page it left.
bool step_history(WebKitWebView* view, HistoryStep step) {
  if (step == HistoryStep::kNone) return false;
  WebKitBackForwardList* list = webkit_web_view_get_back_forward_list(view);
  WebKitBackForwardListItem* item = step == HistoryStep::kBack
                                        ? webkit_back_forward_list_get_back_item(list)
                                        : webkit_back_forward_list_get_forward_item(list);
  const char* uri = item ? webkit_back_forward_list_item_get_uri(item) : nullptr;
  if (!uri || !in_private_origin(uri)) return false;
  if (step == HistoryStep::kBack)
    webkit_web_view_go_back(view);
  else
    webkit_web_view_go_forward(view);
  return true;
}

// On the window, before the view sees the key: the page never has Alt+Left of its own.
gboolean on_key_press(GtkWidget*, GdkEventKey* event, gpointer view) noexcept {
  return step_history(static_cast<WebKitWebView*>(view), step_for_key(*event)) ? TRUE : FALSE;
}

// The side buttons are the shell's alone, pressed and released, also with nothing to step to:
// the web view would hand them to the page as a press of the main button.
gboolean on_side_button(GtkWidget* widget, GdkEventButton* event, gpointer) noexcept {
  const HistoryStep step = step_for_button(event->button);
  if (step == HistoryStep::kNone) return FALSE;
  if (event->type == GDK_BUTTON_PRESS) step_history(WEBKIT_WEB_VIEW(widget), step);
  return TRUE;
}

}  // namespace

void bind_history_keys(GtkWindow* window, WebKitWebView* view) {
  g_signal_connect_object(window, "key-press-event", G_CALLBACK(on_key_press), view,
                          static_cast<GConnectFlags>(0));
  g_signal_connect(view, "button-press-event", G_CALLBACK(on_side_button), nullptr);
  g_signal_connect(view, "button-release-event", G_CALLBACK(on_side_button), nullptr);
}

}  // namespace sai::gtk
