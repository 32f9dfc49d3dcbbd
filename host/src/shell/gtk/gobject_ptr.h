// Owning pointers for GObject instances and the WebKit boxed types the shell holds, in the same
// style as the core's GLib pointers.
#pragma once

#include <glib-object.h>
#include <webkit2/webkit2.h>

#include "glib_ptr.h"

namespace sai::gtk {

using sai::GBytesPtr;
using sai::GCharPtr;
using sai::GErrorPtr;
using sai::GlibPtr;
using sai::GOptionContextPtr;
using sai::GVariantPtr;

template <class T>
using GObjectPtr = GlibPtr<T, g_object_unref>;
using UserScriptPtr = GlibPtr<WebKitUserScript, webkit_user_script_unref>;
using ScriptMessageReplyPtr = GlibPtr<WebKitScriptMessageReply, webkit_script_message_reply_unref>;

}  // namespace sai::gtk
