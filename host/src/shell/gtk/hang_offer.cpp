/*
 * Builds a hidden warning bar with a label and two buttons, packs it above the view and follows
 * the view's responsiveness notifications. When the process stops answering, a timer starts; if it
 * fires and the process still does not answer, show fills the bar from the current texts and
 * reveals it. A response hides the bar and either reloads or restarts the timer with the longer
 * delay. All paths share one timer id: zero means none is pending, and each restart removes the
 * pending one first.
 */
#include "shell/gtk/hang_offer.h"

#include <string>

#include "log.h"
#include "shell/gtk/gobject_ptr.h"

namespace sai::gtk {
namespace {

// On top of the engine's own few seconds before it calls the process unresponsive.
constexpr guint kGraceSeconds = 2;
// After "Wait", how long the page gets before the question comes back.
constexpr guint kWaitAgainSeconds = 10;

}  // namespace

HangOffer::HangOffer(WebKitWebView* view, GtkBox* box, HangOfferActions actions)
    : view_(view), actions_(std::move(actions)) {
  bar_ = GTK_INFO_BAR(gtk_info_bar_new());
  gtk_info_bar_set_message_type(bar_, GTK_MESSAGE_WARNING);
  label_ = GTK_LABEL(gtk_label_new(nullptr));
  gtk_label_set_line_wrap(label_, TRUE);
  gtk_label_set_xalign(label_, 0);
  gtk_container_add(GTK_CONTAINER(gtk_info_bar_get_content_area(bar_)), GTK_WIDGET(label_));
  wait_ = GTK_BUTTON(gtk_info_bar_add_button(bar_, "", kWait));
  reload_ = GTK_BUTTON(gtk_info_bar_add_button(bar_, "", kReload));
  gtk_widget_show_all(GTK_WIDGET(bar_));
  // The children are shown first and then the bar is marked no-show-all, so showing the whole
  // window later leaves the bar hidden while show can still reveal it with one call.
  gtk_widget_set_no_show_all(GTK_WIDGET(bar_), TRUE);
  gtk_widget_hide(GTK_WIDGET(bar_));
  gtk_box_pack_start(box, GTK_WIDGET(bar_), FALSE, FALSE, 0);
  signals_.emplace_back(view, "notify::is-web-process-responsive",
                        G_CALLBACK(on_responsive_changed), this);
  signals_.emplace_back(bar_, "response", G_CALLBACK(on_response), this);
}

HangOffer::~HangOffer() {
  // Both the handlers and the pending timer hold this object as their data, so both are cut before
  // it goes.
  signals_.clear();
  if (timer_ != 0) g_source_remove(timer_);
}

void HangOffer::wait_then_offer(guint seconds) {
  if (timer_ != 0) g_source_remove(timer_);
  timer_ = g_timeout_add_seconds(seconds, on_grace_over, this);
}

void HangOffer::on_responsive_changed(WebKitWebView* view, GParamSpec*, gpointer data) noexcept {
  auto* offer = static_cast<HangOffer*>(data);
  if (webkit_web_view_get_is_web_process_responsive(view)) {
    if (offer->timer_ != 0) g_source_remove(offer->timer_);
    offer->timer_ = 0;
    offer->hide();
    return;
  }
  log(LogLevel::kWarning, "the web process does not answer");
  offer->wait_then_offer(kGraceSeconds);
}

gboolean HangOffer::on_grace_over(gpointer data) noexcept {
  auto* offer = static_cast<HangOffer*>(data);
  // Returning G_SOURCE_REMOVE ends the source, so the id is cleared to keep a later
  // g_source_remove off it.
  offer->timer_ = 0;
  if (!webkit_web_view_get_is_web_process_responsive(offer->view_)) offer->show();
  return G_SOURCE_REMOVE;
}

void HangOffer::on_response(GtkInfoBar*, gint response, gpointer data) noexcept {
  auto* offer = static_cast<HangOffer*>(data);
  offer->hide();
  if (response == kReload) {
    log(LogLevel::kWarning, "reloading the page that does not answer");
    offer->actions_.reload();
  } else if (response == kWait) {
    offer->wait_then_offer(kWaitAgainSeconds);
  }
}

void HangOffer::show() {
  const HostTexts& texts = actions_.texts();
  // The texts are escaped into the markup, so markup characters in them show as written.
  const GCharPtr markup(g_markup_printf_escaped("<b>%s</b> %s",
                                                std::string(texts.not_responding).c_str(),
                                                std::string(texts.not_responding_detail).c_str()));
  gtk_label_set_markup(label_, markup.get());
  gtk_button_set_label(wait_, std::string(texts.wait).c_str());
  gtk_button_set_label(reload_, std::string(texts.reload).c_str());
  gtk_widget_show(GTK_WIDGET(bar_));
  if (actions_.shown) actions_.shown(bar_);
}

void HangOffer::hide() { gtk_widget_hide(GTK_WIDGET(bar_)); }

}  // namespace sai::gtk
