// sai-tools-orvane: opens the main window and shows the embedded diagnostic page.
#include "app.h"
#include "shell/gtk/desktop.h"

int main() { return sai::gtk::run_desktop(sai::generated_context); }
