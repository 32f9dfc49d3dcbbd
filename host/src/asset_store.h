// Serves the embedded page files: resolves a request path to an entry (with the index.html
// fallbacks) and decompresses it into a buffer that the response owns.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "asset_table.h"
#include "result.h"

namespace sai {

struct ServedAsset {
  std::string key;  // the entry actually used
  std::string content_type;
  std::vector<unsigned char> bytes;
  std::string content_security_policy;  // documents only (content_policy.h); empty otherwise
};

class AssetStore {
 public:
  explicit AssetStore(std::span<const AssetEntry> table) : table_(table) {}

  const AssetEntry* find(std::string_view key) const;
  // Trailing "/" dropped, then the path, path + ".html", path + "/index.html", "/index.html";
  // each fallback is logged at debug level. Nothing only when the table has no index.html.
  const AssetEntry* resolve(std::string_view path) const;
  Result<ServedAsset> serve(std::string_view path) const;
  std::span<const AssetEntry> entries() const { return table_; }

 private:
  std::span<const AssetEntry> table_;
};

Result<std::vector<unsigned char>> decompress(const AssetEntry& entry);

}  // namespace sai
