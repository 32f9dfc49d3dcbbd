// Owning pointers for the GLib values the core and the shell hold: one deleter template that
// hands a non-null pointer to the type's own free or unref function. The shell adds its GObject
// and WebKit types on top (shell/gtk/gobject_ptr.h).
#pragma once

#include <glib.h>

#include <memory>

namespace sai {

template <auto Release>
struct Releaser {
  template <class T>
  void operator()(T* pointer) const {
    if (pointer) Release(pointer);
  }
};

template <class T, auto Release>
using GlibPtr = std::unique_ptr<T, Releaser<Release>>;

using GCharPtr = GlibPtr<char, g_free>;
using GErrorPtr = GlibPtr<GError, g_error_free>;
using GBytesPtr = GlibPtr<GBytes, g_bytes_unref>;
using GVariantPtr = GlibPtr<GVariant, g_variant_unref>;
using GUriPtr = GlibPtr<GUri, g_uri_unref>;
using GOptionContextPtr = GlibPtr<GOptionContext, g_option_context_free>;

}  // namespace sai
