// Reads what the inventory fixes about a picture from its WebP container
// header: pixel size, lossy or lossless, and whether it carries alpha.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kb {

struct WebpInfo {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool extended = false;  // VP8X container
  bool alpha = false;     // VP8X alpha flag and an ALPH chunk
  bool lossy = false;     // image data in a VP8 (not VP8L) chunk
};

// Parses a whole WebP file; nullopt with `error` set when it is not one.
[[nodiscard]] std::optional<WebpInfo> read_webp_info(std::string_view bytes, std::string& error);

}  // namespace kb
