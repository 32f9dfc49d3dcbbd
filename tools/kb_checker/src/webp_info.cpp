/*
 * Reads pixel size, compression and alpha from a WebP file by walking its RIFF chunks from offset
 * 12. A VP8X chunk in first place sets the canvas size and the alpha flag. The first VP8 or VP8L
 * chunk gives the frame size, which is used only when no VP8X came first. ALPH chunks are only
 * noted. In the end alpha holds only for an extended file whose flag is set and that is lossless
 * or has an ALPH chunk.
 */
#include "webp_info.h"

namespace kb {
namespace {

// Little-endian read of n bytes starting at `at`, built from the highest byte down: bytes 0x34
// 0x12 with n = 2 give 0x1234.
std::uint32_t le(std::string_view b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// Width and height of a VP8 key frame: 3-byte frame tag, start code, sizes.
bool vp8_size(std::string_view chunk, WebpInfo& info) {
  // Ten bytes cover the frame tag, the start code and both two-byte sizes; only the low 14 bits of
  // each size are kept.
  if (chunk.size() < 10) return false;
  if (static_cast<unsigned char>(chunk[3]) != 0x9d ||
      static_cast<unsigned char>(chunk[4]) != 0x01 || static_cast<unsigned char>(chunk[5]) != 0x2a)
    return false;
  info.width = le(chunk, 6, 2) & 0x3fff;
  info.height = le(chunk, 8, 2) & 0x3fff;
  return true;
}

// VP8L header: signature byte 0x2f, then 14-bit width-1 and height-1.
bool vp8l_size(std::string_view chunk, WebpInfo& info) {
  if (chunk.size() < 5 || static_cast<unsigned char>(chunk[0]) != 0x2f) return false;
  const std::uint32_t bits = le(chunk, 1, 4);
  info.width = (bits & 0x3fff) + 1;
  info.height = ((bits >> 14) & 0x3fff) + 1;
  return true;
}

}  // namespace

std::optional<WebpInfo> read_webp_info(std::string_view b, std::string& error) {
  if (b.size() < 20 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WEBP") {
    error = "a RIFF/WEBP file";
    return std::nullopt;
  }
  WebpInfo info;
  bool have_alph = false;
  bool have_image = false;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string_view fourcc = b.substr(at, 4);
    const std::uint32_t size = le(b, at + 4, 4);
    if (at + 8 + size > b.size()) {
      error = "a chunk '" + std::string(fourcc) + "' within the file size";
      return std::nullopt;
    }
    const std::string_view chunk = b.substr(at + 8, size);
    const bool first = at == 12;
    if (fourcc == "VP8X" && first) {
      // A VP8X payload under ten bytes stops the walk; with no image chunk seen, the call then
      // fails.
      if (size < 10) break;
      info.extended = true;
      info.alpha = (static_cast<unsigned char>(chunk[0]) & 0x10) != 0;
      // Canvas width and height are 24-bit values stored minus one.
      info.width = le(chunk, 4, 3) + 1;
      info.height = le(chunk, 7, 3) + 1;
    } else if (fourcc == "ALPH") {
      have_alph = true;
    } else if (fourcc == "VP8 " && !have_image) {
      have_image = true;
      info.lossy = true;
      WebpInfo frame;
      if (!vp8_size(chunk, frame)) {
        error = "a VP8 key frame header";
        return std::nullopt;
      }
      if (!info.extended) {
        info.width = frame.width;
        info.height = frame.height;
      }
    } else if (fourcc == "VP8L" && !have_image) {
      have_image = true;
      WebpInfo frame;
      if (!vp8l_size(chunk, frame)) {
        error = "a VP8L header";
        return std::nullopt;
      }
      if (!info.extended) {
        info.width = frame.width;
        info.height = frame.height;
        info.alpha = false;
      }
    }
    // Chunks are padded to an even length, so an odd size skips one more byte: a 7-byte chunk
    // advances 8 + 7 + 1 = 16.
    at += 8 + size + (size & 1);
  }
  if (!have_image) {
    error = "an image chunk (VP8 or VP8L)";
    return std::nullopt;
  }
  info.alpha = info.alpha && (have_alph || !info.lossy);
  return info;
}

}  // namespace kb
