// A minimal clipboard manager for the engine suite (Xvfb has none): it owns CLIPBOARD_MANAGER
// and, when a program asks it to save the clipboard (the SAVE_TARGETS conversion of the
// freedesktop clipboard-manager protocol), reads the clipboard as UTF-8 text, prints it as one
// JSON-free line "saved <bytes>" followed by the text, and confirms. Prints "ready" once it
// owns the selection.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <string.h>

static void fetch_and_print(Display* display, Window self, Atom clipboard, Atom utf8, Atom prop) {
  XConvertSelection(display, clipboard, utf8, prop, self, CurrentTime);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != SelectionNotify) continue;
    if (event.xselection.property == None) {
      printf("saved none\n");
      break;
    }
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    XGetWindowProperty(display, self, prop, 0, 1 << 20, True, AnyPropertyType, &type, &format,
                       &count, &after, &data);
    printf("saved %lu\n%.*s\n", count, (int)count, data ? (const char*)data : "");
    if (data) XFree(data);
    break;
  }
  fflush(stdout);
}

int main(void) {
  Display* display = XOpenDisplay(NULL);
  if (!display) return 1;
  const Window self = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  const Atom manager = XInternAtom(display, "CLIPBOARD_MANAGER", False);
  const Atom save_targets = XInternAtom(display, "SAVE_TARGETS", False);
  const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom prop = XInternAtom(display, "SAI_SAVED", False);
  XSetSelectionOwner(display, manager, self, CurrentTime);
  if (XGetSelectionOwner(display, manager) != self) return 1;
  printf("ready\n");
  fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != SelectionRequest) continue;
    XSelectionRequestEvent request = event.xselectionrequest;
    XEvent reply = {0};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    if (request.target == save_targets) {
      fetch_and_print(display, self, clipboard, utf8, prop);
      reply.xselection.property = request.property;
    }
    XSendEvent(display, request.requestor, False, 0, &reply);
    XFlush(display);
  }
}
