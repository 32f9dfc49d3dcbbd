// A report copied from the page must still be there after the window closes. On X the copied
// text lives in the process that copied it; the toolkit's way to keep it is to hand it to the
// desktop's clipboard manager before the process ends (nothing happens where there is none).
#pragma once

namespace sai::gtk {

// Call while the display is still open, after the last window has closed.
void keep_clipboard_after_exit();

}  // namespace sai::gtk
