// When the window's web process stops answering (a script loop, a stopped process), offer to
// wait or reload, as browsers do: the engine flags the process unresponsive after a few seconds
// without an answer, and after a short grace a bar above the page asks. It goes by itself when
// the process answers again; "Wait" asks again later if it still does not.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <vector>

#include "host_texts.h"
#include "shell/gtk/signal_connection.h"

namespace sai::gtk {

struct HangOfferActions {
  std::function<const HostTexts&()> texts;  // read each time the bar is shown
  std::function<void()> reload;
  std::function<void(GtkInfoBar*)> shown;  // a test harness's observation point; may be empty
};

class HangOffer {
 public:
  // The bar's responses, as its buttons give them.
  enum Response : gint { kWait = 1, kReload = 2 };

  // The bar goes at the top of `box`, above the view.
  HangOffer(WebKitWebView* view, GtkBox* box, HangOfferActions actions);
  HangOffer(const HangOffer&) = delete;
  HangOffer& operator=(const HangOffer&) = delete;
  ~HangOffer();

 private:
  static void on_responsive_changed(WebKitWebView*, GParamSpec*, gpointer data) noexcept;
  static gboolean on_grace_over(gpointer data) noexcept;
  static void on_response(GtkInfoBar*, gint response, gpointer data) noexcept;
  void wait_then_offer(guint seconds);
  void show();
  void hide();

  WebKitWebView* view_;
  HangOfferActions actions_;
  GtkInfoBar* bar_;
  GtkLabel* label_;
  GtkButton* wait_;
  GtkButton* reload_;
  guint timer_ = 0;
  std::vector<SignalConnection> signals_;  // last: goes before the state it reaches
};

}  // namespace sai::gtk
