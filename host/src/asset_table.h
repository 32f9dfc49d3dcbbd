// The compressed page files compiled into the executable (generated at build time).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace sai {

struct AssetEntry {
  std::string_view key;       // path inside the page folder with a leading "/"
  const unsigned char* data;  // one Brotli stream
  std::size_t compressed_size;
  std::size_t served_size;
  // For an HTML document, the CSP hashes ("'sha256-...'") of its inline scripts and of its
  // event-handler attributes, taken at build time; its policy allows no other inline code.
  std::span<const std::string_view> script_hashes = {};
  std::span<const std::string_view> handler_hashes = {};
};

// Sorted by key.
std::span<const AssetEntry> embedded_asset_table();

}  // namespace sai
