// Any text a page can pass to the opener as a URL. Parsing must refuse it or give a normalised
// form that holds no control character or space, parses back to itself (what the scope check
// saw is what the system gets), and keeps a web URL's host.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "url_scope.h"

namespace {

constexpr std::string_view kScope[] = {"mailto:*", "tel:*", "http://*", "https://*"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view url(reinterpret_cast<const char*>(data), size);
  const auto normalised = sai::normalise_url(url);
  if (!normalised) return 0;
  const std::string& text = normalised.value();
  for (const char c : text)
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) == 0x7f)
      std::abort();
  const auto again = sai::normalise_url(text);
  if (!again || again.value() != text) std::abort();
  const bool web = text.starts_with("http://") || text.starts_with("https://");
  if (web && (text.size() <= text.find("//") + 2 || text[text.find("//") + 2] == '/')) std::abort();
  (void)sai::url_in_scope(text, kScope);
  return 0;
}
