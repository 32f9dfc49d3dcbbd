/*
 * The document's pictures and media store are checked against the inventory in two passes.
 * check_media compares the media member names and their order with the inventory's and the caption
 * texts with its values. It also checks every "imagen_ref" in the installer notes of technologies,
 * models and families and in alert-code rows. check_pictures follows the inventory's picture list:
 * it locates each field in media or a family record and loads its bytes from a data URI or from
 * the images directory. It then compares the WebP header with the listed size, lossy form and
 * alpha. Loaded pictures are collected by value so check_shared_pictures can require the
 * inventory's identical pairs to agree and every other picture to have bytes of its own.
 */
#include "pictures.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>

#include "json_path.h"
#include "records.h"
#include "text_util.h"
#include "webp_info.h"

namespace kb {
namespace {

constexpr std::string_view kDataUri = "data:image/webp;base64,";

// Accepts only the standard alphabet, no whitespace, a length that is a multiple of 4 and '=' only
// in the last two places. Bits gather six at a time and a byte is emitted whenever eight are
// ready: "TWE=" gives 18 bits, hence the bytes "Ma", and the 2 leftover bits are dropped. High
// bits pushed out of the 32-bit accumulator are never read, since each byte is masked from the low
// end.
std::optional<std::string> decode_base64(std::string_view text) {
  static const std::string alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t acc = 0;
  int bits = 0;
  std::size_t pad = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '=') {
      if (i + 2 < text.size()) return std::nullopt;
      ++pad;
      continue;
    }
    // A data character after padding has begun is refused.
    if (pad) return std::nullopt;
    const auto v = alphabet.find(c);
    if (v == std::string::npos) return std::nullopt;
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xff));
    }
  }
  return out;
}

// Every reference into the store names a picture that exists.
void check_ref(Context& ctx, const Json& record, const std::string& path) {
  if (!record.is_object() || !record.contains("imagen_ref")) return;
  const Json& media = ctx.doc["media"];
  const Json& ref = record["imagen_ref"];
  ctx.report.expect(ref.is_string() && media.contains(ref.get<std::string>()) &&
                        media[ref.get<std::string>()].is_string() &&
                        ref.get<std::string>().find("_caption") == std::string::npos,
                    member_path(path, "imagen_ref"), "the name of a picture in media");
}

void check_note_refs(Context& ctx, const Json& record, const std::string& path) {
  if (!record.is_object() || !record.contains("notas_instalador") ||
      !record["notas_instalador"].is_array())
    return;
  const Json& notes = record["notas_instalador"];
  for (std::size_t i = 0; i < notes.size(); ++i)
    check_ref(ctx, notes[i], index_path(member_path(path, "notas_instalador"), i));
}

// The bytes a picture field names, or why there are none (already reported).
std::optional<std::string> load_picture(Context& ctx, const std::string& value,
                                        const std::string& file, const std::string& path) {
  // rfind from position 0 is a case-sensitive prefix test for the data URI.
  if (value.rfind(kDataUri, 0) == 0) {
    auto decoded = decode_base64(std::string_view(value).substr(kDataUri.size()));
    if (!ctx.report.expect(decoded.has_value(), path, "a WebP data URI with valid padded base64"))
      return std::nullopt;
    return decoded;
  }
  // A file reference must equal the inventory's file text exactly; only its last path component is
  // joined to the images directory, so "images/x.webp" is read as <images-dir>/x.webp.
  if (!ctx.report.expect(value == file, path, dq(file))) return std::nullopt;
  const auto disk = ctx.options.images_dir / std::filesystem::path(file).filename();
  std::ifstream in(disk, std::ios::binary);
  if (!ctx.report.expect(static_cast<bool>(in), path,
                         "the picture file " + disk.string() + " to exist"))
    return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// False when the bytes are no WebP at all.
bool check_picture_bytes(Context& ctx, const Json& pic, const std::string& bytes,
                         const std::string& path) {
  // read_webp_info's own error text becomes the breach message; width, height and alpha come from
  // the inventory entry.
  std::string error;
  const auto info = read_webp_info(bytes, error);
  if (!ctx.report.expect(info.has_value(), path, error)) return false;
  const unsigned w = pic["width"];
  const unsigned h = pic["height"];
  const bool alpha = pic["alpha"];
  ctx.report.expect(info->width == w && info->height == h, path,
                    std::to_string(w) + " x " + std::to_string(h) + " pixels, found " +
                        std::to_string(info->width) + " x " + std::to_string(info->height));
  ctx.report.expect(info->lossy, path, "a lossy WebP (VP8), found lossless");
  ctx.report.expect(
      info->alpha == alpha, path,
      alpha ? "an extended WebP with an alpha channel" : "a WebP without an alpha channel");
  return true;
}

// `where` is the JSON path of the field the bytes came from, used in duplicate messages.
struct Loaded {
  std::string bytes;
  std::string where;
};

// Each pair lists owner, field, owner, field. A pair is skipped when either field is absent, and a
// mismatch is reported at the second field.
void check_shared_pictures(Context& ctx, const std::map<std::string, Loaded>& files) {
  for (const auto& pair : ctx.inv["identical_pairs"]) {
    auto value_of = [&](const Json& owner, const Json& field) -> const Json* {
      const Json* f = family_record(ctx, owner.get<std::string>());
      return f && f->contains(field.get<std::string>()) ? &(*f)[field.get<std::string>()] : nullptr;
    };
    const Json* a = value_of(pair[0], pair[1]);
    const Json* b = value_of(pair[2], pair[3]);
    if (a && b)
      ctx.report.expect(
          *a == *b,
          member_path(member_path("$.familias_fallos", pair[2].get<std::string>()),
                      pair[3].get<std::string>()),
          "the same picture as " + pair[0].get<std::string>() + "." + pair[1].get<std::string>());
  }
  // Only the pairs above may share bytes; any other duplicate is a picture in the wrong place.
  for (auto a = files.begin(); a != files.end(); ++a)
    for (auto b = std::next(a); b != files.end(); ++b)
      ctx.report.expect(a->second.bytes != b->second.bytes, b->second.where,
                        "a picture of its own, not the bytes of " + a->second.where);
}

}  // namespace

void check_media(Context& ctx) {
  const Json& doc = ctx.doc;
  if (!doc.contains("media") || !doc["media"].is_object()) return;
  const Json& media = doc["media"];
  const Json& want = ctx.inv["media"];
  std::vector<std::string> have_keys;
  std::vector<std::string> want_keys;
  for (const auto& [k, v] : media.items()) have_keys.push_back(k);
  for (const auto& [k, v] : want.items()) want_keys.push_back(k);
  // Names and order are compared in one expectation against the inventory's media members.
  ctx.report.expect(have_keys == want_keys, "$.media",
                    "the members " + join(want_keys) + " in this order");
  // Only caption members are compared by value here; picture members are checked by
  // check_pictures.
  for (const auto& [k, v] : want.items())
    if (k.find("_caption") != std::string::npos) check_field(ctx.report, media, k, v, "$.media");
  if (doc.contains("tecnologias") && doc["tecnologias"].is_object())
    for (const auto& [id, t] : doc["tecnologias"].items())
      check_note_refs(ctx, t, member_path("$.tecnologias", id));
  if (doc.contains("modelos") && doc["modelos"].is_array())
    for (std::size_t i = 0; i < doc["modelos"].size(); ++i)
      check_note_refs(ctx, doc["modelos"][i], index_path("$.modelos", i));
  if (!doc.contains("familias_fallos") || !doc["familias_fallos"].is_object()) return;
  for (const auto& [id, f] : doc["familias_fallos"].items()) {
    const std::string path = member_path("$.familias_fallos", id);
    check_note_refs(ctx, f, path);
    // Among the row tables, only alert-code rows carry picture references.
    if (f.is_object() && f.contains("codigos_alerta") && f["codigos_alerta"].is_array())
      for (std::size_t i = 0; i < f["codigos_alerta"].size(); ++i)
        check_ref(ctx, f["codigos_alerta"][i], index_path(member_path(path, "codigos_alerta"), i));
  }
}

// Every picture listed in the inventory is loaded, checked and kept by value for the duplicate
// check.
void check_pictures(Context& ctx) {
  std::map<std::string, Loaded> files;  // picture value -> bytes
  std::size_t pictures = 0;
  for (const auto& pic : ctx.inv["pictures"]) {
    const std::string owner = pic["owner"];
    const std::string field = pic["field"];
    const bool in_media = owner == "media";
    const Json* holder = in_media ? (ctx.doc.contains("media") ? &ctx.doc["media"] : nullptr)
                                  : family_record(ctx, owner);
    // An absent holder or field, or a non-string value, is skipped without a breach here and is
    // not counted.
    if (!holder || !holder->is_object() || !holder->contains(field) ||
        !(*holder)[field].is_string())
      continue;
    const std::string path =
        member_path(in_media ? "$.media" : member_path("$.familias_fallos", owner), field);
    const std::string value = (*holder)[field];
    // Counted before loading, so a picture that fails to load or parse still counts as checked.
    ++pictures;
    auto bytes = load_picture(ctx, value, pic["file"], path);
    if (!bytes) continue;
    // Only bytes that parse as WebP take part in the duplicate comparison.
    if (check_picture_bytes(ctx, pic, *bytes, path))
      files.emplace(value, Loaded{std::move(*bytes), path});
  }
  ctx.report.count("pictures", pictures);
  check_shared_pictures(ctx, files);
}

}  // namespace kb
