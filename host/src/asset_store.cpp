/*
 * Looks up, resolves and serves the Brotli assets compiled into the executable. find is a binary
 * search over the key-sorted table; resolve tries a fixed list of candidate keys built from the
 * request path; serve resolves, decompresses into a buffer the result owns, picks the media type
 * and attaches a content security policy to HTML documents.
 */
#include "asset_store.h"

#include <brotli/decode.h>

#include <algorithm>
#include <string>

#include "content_policy.h"
#include "content_type.h"
#include "log.h"

namespace sai {

const AssetEntry* AssetStore::find(std::string_view key) const {
  // lower_bound relies on the table being sorted by key; an unsorted table would make lookups
  // miss.
  const auto it =
      std::lower_bound(table_.begin(), table_.end(), key,
                       [](const AssetEntry& e, std::string_view k) { return e.key < k; });
  // lower_bound yields the first key not less than the one sought, so equality is still checked.
  return it != table_.end() && it->key == key ? &*it : nullptr;
}

const AssetEntry* AssetStore::resolve(std::string_view path) const {
  // Only one trailing slash is dropped: "/" becomes "", which matches no key, so "/index.html" is
  // found as the third candidate.
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  const std::string candidates[] = {std::string(path), std::string(path) + ".html",
                                    std::string(path) + "/index.html", "/index.html"};
  for (std::size_t i = 0; i < std::size(candidates); ++i) {
    if (const AssetEntry* entry = find(candidates[i])) return entry;
    // The last candidate is not logged: its failure shows as the null return.
    if (i + 1 < std::size(candidates))
      log(LogLevel::kDebug,
          "asset \"" + candidates[i] + "\" not found, trying \"" + candidates[i + 1] + "\"");
  }
  return nullptr;
}

Result<std::vector<unsigned char>> decompress(const AssetEntry& entry) {
  // The output buffer is sized to the declared served size; a stream that decodes to more fails,
  // and one that decodes to less is caught by the size check below.
  std::vector<unsigned char> bytes(entry.served_size);
  std::size_t size = bytes.size();
  const auto result =
      BrotliDecoderDecompress(entry.compressed_size, entry.data, &size, bytes.data());
  if (result != BROTLI_DECODER_RESULT_SUCCESS || size != entry.served_size)
    return Error{"asset \"" + std::string(entry.key) +
                 "\" is corrupt: its Brotli stream does not "
                 "decode to " +
                 std::to_string(entry.served_size) + " bytes"};
  return bytes;
}

Result<ServedAsset> AssetStore::serve(std::string_view path) const {
  const AssetEntry* entry = resolve(path);
  if (!entry) return Error{"no asset for \"" + std::string(path) + "\""};
  auto bytes = decompress(*entry);
  if (!bytes) return bytes.error();
  ServedAsset served;
  served.key = std::string(entry->key);
  // The type is taken from the key actually served, not from the request path, so "/about" served
  // from "/about.html" is text/html.
  served.content_type = std::string(content_type_for(entry->key, bytes.value()));
  served.bytes = std::move(bytes).value();
  // Only keys ending in ".html" map to text/html, so only those documents get a policy.
  if (served.content_type == "text/html")
    served.content_security_policy = content_security_policy(*entry);
  return served;
}

}  // namespace sai
