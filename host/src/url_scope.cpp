#include "url_scope.h"

#include <glib.h>

#include <algorithm>
#include <memory>

namespace sai {
namespace {

struct GUriUnref {
  void operator()(GUri* uri) const { g_uri_unref(uri); }
};
struct GFree {
  void operator()(char* text) const { g_free(text); }
};

bool is_control_or_space(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte <= 0x20 || byte == 0x7f;
}

// A DNS name or an IP address; GUri takes spaces, backslashes and other bytes in a host.
bool valid_web_host(std::string_view host) {
  if (host.empty()) return false;
  const bool ip6 = host.find(':') != std::string_view::npos;
  return std::all_of(host.begin(), host.end(), [ip6](char c) {
    if (ip6) return g_ascii_isxdigit(c) || c == ':' || c == '.';
    return g_ascii_isalnum(c) || c == '-' || c == '.' || c == '_';
  });
}

}  // namespace

// Greedy matching with backtracking to the last "*": linear for one star, never exponential.
bool glob_match(std::string_view pattern, std::string_view text) {
  std::size_t p = 0, t = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool url_in_scope(std::string_view url, std::span<const std::string_view> patterns) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [url](std::string_view pattern) { return glob_match(pattern, url); });
}

Result<std::string> normalise_url(std::string_view url) {
  if (url.empty()) return Error{"it is empty"};
  if (std::any_of(url.begin(), url.end(), is_control_or_space))
    return Error{"it holds a control character or a space"};
  const std::string text(url);
  GError* raw = nullptr;
  const std::unique_ptr<GUri, GUriUnref> parsed(g_uri_parse(
      text.c_str(), GUriFlags(G_URI_FLAGS_ENCODED | G_URI_FLAGS_SCHEME_NORMALIZE), &raw));
  if (!parsed) {
    const std::string reason = raw ? raw->message : "unknown error";
    if (raw) g_error_free(raw);
    return Error{"it is not an absolute URL (" + reason + ")"};
  }
  const std::string_view scheme = g_uri_get_scheme(parsed.get());
  const char* host = g_uri_get_host(parsed.get());
  if ((scheme == "http" || scheme == "https") && !valid_web_host(host ? host : ""))
    return Error{"it has no valid host name"};
  // No string for a URL GLib cannot write back (a path starting "//" without a host, say).
  const std::unique_ptr<char, GFree> normalised(g_uri_to_string(parsed.get()));
  if (!normalised) return Error{"it has no normal form"};
  std::string out(normalised.get());
  // The parser decodes escapes in some parts (the host among them): an escaped control character
  // must not come out as a real one in what the system is handed.
  if (std::any_of(out.begin(), out.end(), is_control_or_space))
    return Error{"it holds an escaped control character or space"};
  // Some odd forms (dot segments before "//", say) normalise into a different URL again; the
  // scope check must see exactly what the system will read, so only a stable form is accepted.
  const std::unique_ptr<GUri, GUriUnref> reparsed(g_uri_parse(
      out.c_str(), GUriFlags(G_URI_FLAGS_ENCODED | G_URI_FLAGS_SCHEME_NORMALIZE), nullptr));
  if (!reparsed) return Error{"its normal form is not an absolute URL"};
  const std::unique_ptr<char, GFree> twice(g_uri_to_string(reparsed.get()));
  if (!twice || out != twice.get()) return Error{"its normal form is not stable"};
  const char* host_again = g_uri_get_host(reparsed.get());
  if ((scheme == "http" || scheme == "https") && !valid_web_host(host_again ? host_again : ""))
    return Error{"it has no valid host name"};
  return out;
}

}  // namespace sai
