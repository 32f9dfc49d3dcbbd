/*
 * Picks a media type from the key's extension first, then falls back to matching signature bytes
 * at fixed offsets, and ends with application/octet-stream when nothing matches.
 */
#include "content_type.h"

#include <array>
#include <cstring>

namespace sai {
namespace {

struct Extension {
  std::string_view suffix;
  std::string_view type;
};

// Extensions are compared case-sensitively with the end of the key, so ".HTML" falls through to
// the byte signatures.
constexpr std::array<Extension, 5> kByExtension = {{
    {".html", "text/html"},
    {".css", "text/css"},
    {".svg", "image/svg+xml"},
    {".js", "text/javascript"},
    {".woff2", "font/woff2"},
}};

struct Signature {
  std::size_t offset;
  std::string_view magic;
  std::string_view type;
};

// Signatures are tried in order and the first match wins; the entries holding NUL bytes give their
// length explicitly, since a view built from a plain literal would stop at the first NUL.
const std::array<Signature, 12> kSignatures = {{
    {0, "\x89PNG\r\n\x1a\n", "image/png"},
    {0, "\xff\xd8\xff", "image/jpeg"},
    {0, "GIF87a", "image/gif"},
    {0, "GIF89a", "image/gif"},
    {8, "WEBP", "image/webp"},
    {0, std::string_view("\0\0\1\0", 4), "image/x-icon"},
    {0, "wOF2", "font/woff2"},
    {0, "wOFF", "font/woff"},
    {0, std::string_view("\0\1\0\0", 4), "font/ttf"},
    {0, "OTTO", "font/otf"},
    {0, "%PDF-", "application/pdf"},
    {0, "<?xml", "application/xml"},
}};

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

std::string_view content_type_for(std::string_view key, std::span<const unsigned char> bytes) {
  for (const auto& extension : kByExtension)
    if (ends_with(key, extension.suffix)) return extension.type;
  for (const auto& signature : kSignatures) {
    // A file shorter than the offset plus the signature's length skips that signature, so no read
    // passes the end of the bytes.
    if (bytes.size() < signature.offset + signature.magic.size()) continue;
    // The WEBP tag sits at offset 8 and counts only when the file also starts with "RIFF", a read
    // that is in bounds because 12 bytes were already required.
    if (std::memcmp(bytes.data() + signature.offset, signature.magic.data(),
                    signature.magic.size()) == 0) {
      // RIFF....WEBP: the container tag must be there too.
      if (signature.type == "image/webp" && std::memcmp(bytes.data(), "RIFF", 4) != 0) continue;
      return signature.type;
    }
  }
  return "application/octet-stream";
}

}  // namespace sai
