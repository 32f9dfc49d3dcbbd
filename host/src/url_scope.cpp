#include "url_scope.h"

#include <algorithm>

#include "glib_ptr.h"

namespace sai {
namespace {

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

// A browser reads "\\" in a web URL's authority as "/", so "https://evil.example\\@example.com/"
// goes to evil.example while a URL parser sees user "evil.example\\" at example.com: a URL that
// two readers see differently is refused, and so is any user part, which a link has no use for.
Status check_web_authority(std::string_view url, const GUri* parsed) {
  const auto start = url.find("//");
  const std::string_view authority =
      start == std::string_view::npos
          ? std::string_view()
          : url.substr(start + 2).substr(0, url.substr(start + 2).find_first_of("/?#"));
  if (authority.find('\\') != std::string_view::npos)
    return Error{"its authority holds a backslash"};
  if (g_uri_get_userinfo(const_cast<GUri*>(parsed)) ||
      authority.find('@') != std::string_view::npos)
    return Error{"it names a user before the host"};
  return ok_status();
}

// Mail programs attach the file that an "attach" (or "attachment") field names: a page must
// not make them send local files. The field name is compared unescaped and in any case.
Status check_mail_fields(const GUri* parsed) {
  const char* query = g_uri_get_query(const_cast<GUri*>(parsed));
  if (!query) return ok_status();
  const std::string_view fields(query);
  for (std::size_t at = 0; at <= fields.size();) {
    const auto end = std::min(fields.find('&', at), fields.size());
    const std::string field(fields.substr(at, end - at));
    const std::string name_text = field.substr(0, field.find('='));
    const GCharPtr name(g_uri_unescape_string(name_text.c_str(), nullptr));
    const GCharPtr folded(g_ascii_strdown(name ? name.get() : name_text.c_str(), -1));
    const std::string_view key(folded.get());
    if (key == "attach" || key == "attachment")
      return Error{"it asks the mail program to attach a file"};
    at = end + 1;
  }
  return ok_status();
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
  const GUriPtr parsed(g_uri_parse(
      text.c_str(), GUriFlags(G_URI_FLAGS_ENCODED | G_URI_FLAGS_SCHEME_NORMALIZE), &raw));
  const GErrorPtr error(raw);
  if (!parsed)
    return Error{"it is not an absolute URL (" +
                 std::string(error ? error->message : "unknown error") + ")"};
  const std::string_view scheme = g_uri_get_scheme(parsed.get());
  const bool web = scheme == "http" || scheme == "https";
  const char* host = g_uri_get_host(parsed.get());
  if (web && !valid_web_host(host ? host : "")) return Error{"it has no valid host name"};
  if (web)
    if (auto authority = check_web_authority(url, parsed.get()); !authority)
      return authority.error();
  if (scheme == "mailto")
    if (auto fields = check_mail_fields(parsed.get()); !fields) return fields.error();
  // No string for a URL GLib cannot write back (a path starting "//" without a host, say).
  const GCharPtr normalised(g_uri_to_string(parsed.get()));
  if (!normalised) return Error{"it has no normal form"};
  std::string out(normalised.get());
  // The parser decodes escapes in some parts (the host among them): an escaped control character
  // must not come out as a real one in what the system is handed.
  if (std::any_of(out.begin(), out.end(), is_control_or_space))
    return Error{"it holds an escaped control character or space"};
  // Some odd forms (dot segments before "//", say) normalise into a different URL again; the
  // scope check must see exactly what the system will read, so only a stable form is accepted.
  const GUriPtr reparsed(g_uri_parse(
      out.c_str(), GUriFlags(G_URI_FLAGS_ENCODED | G_URI_FLAGS_SCHEME_NORMALIZE), nullptr));
  if (!reparsed) return Error{"its normal form is not an absolute URL"};
  const GCharPtr twice(g_uri_to_string(reparsed.get()));
  if (!twice || out != twice.get()) return Error{"its normal form is not stable"};
  const char* host_again = g_uri_get_host(reparsed.get());
  if ((scheme == "http" || scheme == "https") && !valid_web_host(host_again ? host_again : ""))
    return Error{"it has no valid host name"};
  return out;
}

}  // namespace sai
