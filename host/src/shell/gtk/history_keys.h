// Back and Forward in a window's view from the keyboard (Alt+Left, Alt+Right, the Back and Forward
// keys) and from the mouse's side buttons, which WebKitGTK leaves to the application. The page
// keeps its diagnoses as history entries of its one document, so these step between them.
#pragma once

#include <webkit2/webkit2.h>

namespace sai::gtk {

// Handles those inputs on `window` and its `view` for as long as both exist.
void bind_history_keys(GtkWindow* window, WebKitWebView* view);

}  // namespace sai::gtk
