#include "shell/gtk/clipboard_keeper.h"

#include <gtk/gtk.h>

namespace sai::gtk {

void keep_clipboard_after_exit() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !gdk_display_supports_clipboard_persistence(display)) return;
  GtkClipboard* clipboard = gtk_clipboard_get_for_display(display, GDK_SELECTION_CLIPBOARD);
  // What the web view put there is marked storable (every target it offers), then handed over;
  // gtk_clipboard_store does nothing when another program owns the clipboard.
  gtk_clipboard_set_can_store(clipboard, nullptr, 0);
  gtk_clipboard_store(clipboard);
}

}  // namespace sai::gtk
