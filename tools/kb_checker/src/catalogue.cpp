// Catalogue checks: root, technologies, models, family catalogue fields,
// installer notes, media store and pictures.
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "checker.h"
#include "json_path.h"
#include "webp_info.h"

namespace kb {
namespace {

const std::vector<std::string> kFamilyMembers = {"nombre",
                                                 "manual",
                                                 "display_type",
                                                 "leds_config",
                                                 "sai_imagen",
                                                 "sai_imagen_rack",
                                                 "panel_imagen",
                                                 "panel_imagen_caption",
                                                 "zonas_imagen",
                                                 "zonas_imagen_caption",
                                                 "codigos_error",
                                                 "codigos_alerta",
                                                 "patrones_led",
                                                 "patrones_pitido",
                                                 "escenarios_combinados",
                                                 "indicaciones_lcd",
                                                 "iconos_lcd",
                                                 "notas_instalador",
                                                 "guia_rapida",
                                                 "guia_intro",
                                                 "nombre_en",
                                                 "nombre_pt",
                                                 "panel_imagen_caption_en",
                                                 "panel_imagen_caption_pt",
                                                 "zonas_imagen_caption_en",
                                                 "zonas_imagen_caption_pt",
                                                 "guia_intro_en",
                                                 "guia_intro_pt"};
const std::vector<std::string> kModelMembers = {"ref",
                                                "nombre",
                                                "va",
                                                "w",
                                                "bat_ah",
                                                "bat_n",
                                                "bat_ref",
                                                "tec",
                                                "formato",
                                                "familia_fallos",
                                                "notas_instalador",
                                                "nombre_en",
                                                "nombre_pt",
                                                "guia_intro",
                                                "guia_intro_en",
                                                "guia_intro_pt",
                                                "guia_rapida"};
const std::vector<std::string> kTechnologyMembers = {
    "nombre", "desc", "notas_instalador", "nombre_en", "nombre_pt", "desc_en", "desc_pt"};
const std::vector<std::string> kPictureFields = {"sai_imagen", "sai_imagen_rack", "panel_imagen",
                                                 "zonas_imagen"};
constexpr std::string_view kDataUri = "data:image/webp;base64,";

std::string dq(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string join(const Json& list) {
  std::string out;
  for (const auto& v : list)
    out += (out.empty() ? "" : ", ") + (v.is_string() ? v.get<std::string>() : v.dump());
  return out;
}

std::vector<std::string> keys_of(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : object.items()) keys.push_back(k);
  return keys;
}

std::vector<std::string> ids_of(const Json& specs, const char* field) {
  std::vector<std::string> ids;
  for (const auto& s : specs) ids.push_back(s[field]);
  return ids;
}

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

}  // namespace

const Json* Checker::family_record(const std::string& id) const {
  if (!doc_.contains("familias_fallos") || !doc_["familias_fallos"].is_object()) return nullptr;
  const Json& fams = doc_["familias_fallos"];
  return fams.contains(id) && fams[id].is_object() ? &fams[id] : nullptr;
}

void Checker::check_root() {
  report_.expect(keys_of(doc_) == inv_["root_order"].get<std::vector<std::string>>(), "$",
                 "root members in the order " + join(inv_["root_order"]));
  for (const auto& [key, text] : inv_["comments"].items()) check_field(doc_, key, text, "$");
  for (const char* key : {"tecnologias", "familias_fallos", "media"})
    if (doc_.contains(key))
      report_.expect(doc_[key].is_object(), member_path("$", key), "a JSON object");
  if (doc_.contains("modelos"))
    report_.expect(doc_["modelos"].is_array(), "$.modelos", "a JSON array");
}

void Checker::check_technologies() {
  if (!doc_.contains("tecnologias") || !doc_["tecnologias"].is_object()) return;
  const Json& techs = doc_["tecnologias"];
  const auto want = ids_of(inv_["technologies"], "id");
  report_.expect(keys_of(techs) == want, "$.tecnologias",
                 "the technologies " + join(Json(want)) + " in this order");

  for (const auto& spec : inv_["technologies"]) {
    const std::string id = spec["id"];
    const std::string path = member_path("$.tecnologias", id);
    if (!techs.contains(id)) continue;
    const Json& tec = techs[id];
    if (!report_.expect(tec.is_object(), path, "a technology record")) continue;
    check_member_order(tec, kTechnologyMembers, path, "a technology record");
    for (const char* f : {"nombre", "nombre_en", "nombre_pt", "desc", "desc_en", "desc_pt"})
      check_field(tec, f, spec[f], path);
    check_notes_of("tecnologias", id, tec, path);
    report_.count("technologies");
  }
}

void Checker::check_models() {
  if (!doc_.contains("modelos") || !doc_["modelos"].is_array()) return;
  const Json& models = doc_["modelos"];
  const Json& specs = inv_["models"];
  report_.expect(models.size() == specs.size(), "$.modelos",
                 std::to_string(specs.size()) + " models");
  std::set<std::string> refs;
  std::set<std::string> used_families;
  const Json& guide_titles = inv_["model_guides"];
  for (std::size_t i = 0; i < models.size(); ++i) {
    const Json& m = models[i];
    const std::string path = index_path("$.modelos", i);
    if (!report_.expect(m.is_object(), path, "a model record")) continue;
    check_member_order(m, kModelMembers, path, "a model record");
    const std::string ref =
        m.contains("ref") && m["ref"].is_string() ? m["ref"].get<std::string>() : "";
    report_.expect(!ref.empty() && refs.insert(ref).second, member_path(path, "ref"),
                   "a unique model reference");
    for (const char* f : {"va", "w", "bat_n"})
      if (m.contains(f))
        report_.expect(m[f].is_number_integer(), member_path(path, f), "an integer");
    if (m.contains("bat_ah"))
      report_.expect(m["bat_ah"].is_number(), member_path(path, "bat_ah"), "a number");
    if (m.contains("va") && m.contains("w") && m["va"].is_number() && m["w"].is_number())
      report_.expect(m["w"].get<double>() <= m["va"].get<double>(), member_path(path, "w"),
                     "at most va");
    if (m.contains("tec") && m["tec"].is_string())
      report_.expect(
          doc_.contains("tecnologias") && doc_["tecnologias"].contains(m["tec"].get<std::string>()),
          member_path(path, "tec"), "a key of tecnologias");
    if (m.contains("familia_fallos") && m["familia_fallos"].is_string()) {
      const std::string fam = m["familia_fallos"];
      used_families.insert(fam);
      report_.expect(doc_.contains("familias_fallos") && doc_["familias_fallos"].is_object() &&
                         doc_["familias_fallos"].contains(fam),
                     member_path(path, "familia_fallos"), "a key of familias_fallos");
    }
    if (i < specs.size()) {
      const Json& spec = specs[i];
      for (const auto& [k, v] : spec.items()) check_field(m, k, v, path);
    }
    check_notes_of("modelos", ref, m, path);

    const bool own_guide = guide_titles.contains(ref);
    if (own_guide) {
      const Json& intro = inv_["model_guide_intro"];
      check_field(m, "guia_intro", intro[0], path);
      check_field(m, "guia_intro_en", intro[1], path);
      check_field(m, "guia_intro_pt", intro[2], path);
      if (!m.contains("guia_rapida") && options_.allow_pending) {
        report_.pending(member_path(path, "guia_rapida"),
                        "the model's own guide has not landed yet");
        model_guides_pending_ = true;
      } else if (report_.expect(m.contains("guia_rapida"), path,
                                "member \"guia_rapida\" (the model's own guide)")) {
        check_guide(m["guia_rapida"], guide_titles[ref], false, "model " + ref,
                    member_path(path, "guia_rapida"));
      }
    } else {
      for (const char* f : {"guia_rapida", "guia_intro", "guia_intro_en", "guia_intro_pt"})
        report_.expect(!m.contains(f), member_path(path, f), "no own guide on this model");
    }
    report_.count("models");
  }
  if (doc_.contains("familias_fallos") && doc_["familias_fallos"].is_object())
    for (const auto& [id, fam] : doc_["familias_fallos"].items())
      report_.expect(used_families.count(id) == 1, member_path("$.familias_fallos", id),
                     "a family used by at least one model");
}

void Checker::check_notes_of(const std::string& owner, const std::string& id, const Json& record,
                             const std::string& path) {
  std::vector<const Json*> expected;
  for (const auto& n : inv_["notes"])
    if (n["owner"] == owner && n["id"] == id) expected.push_back(&n);
  const std::string npath = member_path(path, "notas_instalador");
  if (expected.empty()) {
    report_.expect(!record.contains("notas_instalador"), npath,
                   "no installer notes on this record");
    return;
  }
  if (!report_.expect(
          record.contains("notas_instalador") && record["notas_instalador"].is_array(), path,
          "member \"notas_instalador\" with " + std::to_string(expected.size()) + " note(s)"))
    return;
  const Json& notes = record["notas_instalador"];
  report_.expect(notes.size() == expected.size(), npath,
                 std::to_string(expected.size()) + " note(s)");
  for (std::size_t i = 0; i < notes.size() && i < expected.size(); ++i) {
    const Json& note = notes[i];
    const Json& spec = *expected[i];
    const std::string p = index_path(npath, i);
    check_record(note, note_shape(), p);
    ++notes_;
    if (!note.is_object()) continue;
    for (const char* f : {"icono", "titulo", "titulo_en"}) check_field(note, f, spec[f], p);
    if (spec.contains("imagen_ref"))
      check_field(note, "imagen_ref", spec["imagen_ref"], p);
    else
      report_.expect(!note.contains("imagen_ref"), member_path(p, "imagen_ref"),
                     "no picture on this note");
    if (spec.contains("exact")) check_exact(note, inv_["telling_note"], p);
  }
}

void Checker::check_families() {
  if (!doc_.contains("familias_fallos") || !doc_["familias_fallos"].is_object()) return;
  const Json& fams = doc_["familias_fallos"];
  const auto want = ids_of(inv_["families"], "id");
  report_.expect(keys_of(fams) == want, "$.familias_fallos",
                 "the families " + join(Json(want)) + " in this order");
  for (const auto& spec : inv_["families"]) {
    const std::string id = spec["id"];
    if (!fams.contains(id)) continue;
    const std::string path = member_path("$.familias_fallos", id);
    if (!report_.expect(fams[id].is_object(), path, "a family record")) continue;
    check_family(spec, fams[id], path);
    report_.count("families");
  }
  // The two notes the inventory calls identical.
  for (const auto& pair : inv_["identical_notes"]) {
    const Json& a = pair[0];
    const Json& b = pair[1];
    const auto* ra =
        doc_.contains(a[0].get<std::string>()) ? &doc_[a[0].get<std::string>()] : nullptr;
    const auto* rb =
        doc_.contains(b[0].get<std::string>()) ? &doc_[b[0].get<std::string>()] : nullptr;
    const std::string pa =
        member_path(member_path("$", a[0].get<std::string>()), a[1].get<std::string>());
    const std::string pb =
        member_path(member_path("$", b[0].get<std::string>()), b[1].get<std::string>());
    const std::size_t ia = a[2];
    const std::size_t ib = b[2];
    const Json* na =
        ra && ra->is_object() && ra->contains(a[1].get<std::string>()) &&
                (*ra)[a[1].get<std::string>()].value("notas_instalador", Json::array()).size() > ia
            ? &(*ra)[a[1].get<std::string>()]["notas_instalador"][ia]
            : nullptr;
    const Json* nb =
        rb && rb->is_object() && rb->contains(b[1].get<std::string>()) &&
                (*rb)[b[1].get<std::string>()].value("notas_instalador", Json::array()).size() > ib
            ? &(*rb)[b[1].get<std::string>()]["notas_instalador"][ib]
            : nullptr;
    if (na && nb)
      report_.expect(*na == *nb, index_path(member_path(pb, "notas_instalador"), ib),
                     "the same note as " + index_path(member_path(pa, "notas_instalador"), ia));
  }
}

void Checker::check_member_order(const Json& record, const std::vector<std::string>& order,
                                 const std::string& path, const std::string& what) {
  std::string previous;
  std::size_t previous_rank = 0;
  for (const auto& [k, v] : record.items()) {
    const auto it = std::find(order.begin(), order.end(), k);
    if (!report_.expect(it != order.end(), member_path(path, k), "no such member in " + what))
      continue;
    const auto rank = static_cast<std::size_t>(it - order.begin());
    if (!previous.empty())
      report_.expect(rank > previous_rank, member_path(path, k),
                     dq(k) + " after " + dq(previous) + " in the member order of " + what);
    previous = k;
    previous_rank = rank;
  }
}

void Checker::check_family(const Json& spec, const Json& fam, const std::string& path) {
  check_member_order(fam, kFamilyMembers, path, "a family record");
  check_family_catalogue(spec, fam, path);
  check_notes_of("familias_fallos", spec["id"], fam, path);
  check_tables(spec, fam, path);
}

void Checker::check_family_catalogue(const Json& spec, const Json& fam, const std::string& path) {
  for (const char* f : {"nombre", "nombre_en", "nombre_pt", "manual", "display_type"})
    check_field(fam, f, spec[f], path);
  if (spec["leds_config"].is_null())
    report_.expect(!fam.contains("leds_config"), member_path(path, "leds_config"),
                   "no leds_config in this family");
  else
    check_field(fam, "leds_config", spec["leds_config"], path);

  const std::string id = spec["id"];
  for (const auto& field : kPictureFields) {
    const Json* pic = nullptr;
    for (const auto& p : inv_["pictures"])
      if (p["owner"] == id && p["field"] == field) pic = &p;
    if (!pic) {
      report_.expect(!fam.contains(field), member_path(path, field),
                     "no " + field + " in this family");
      continue;
    }
    report_.expect(fam.contains(field) && fam[field].is_string(), path, "member " + dq(field));
  }

  const Json& captions = spec["captions"];
  for (const auto& [field, key] :
       {std::pair{"panel_imagen", "panel"}, std::pair{"zonas_imagen", "zones"}}) {
    const std::string cap = std::string(field) + "_caption";
    if (!captions.contains(key)) {
      for (const char* s : {"", "_en", "_pt"})
        report_.expect(!fam.contains(cap + s), member_path(path, cap + s),
                       "no caption without its picture");
      continue;
    }
    const Json& c = captions[key];
    for (const char* s : {"", "_en", "_pt"})
      report_.expect(fam.contains(cap + s) && fam[cap + s].is_string(), path,
                     "member " + dq(cap + s));
    if (c.contains("es")) check_field(fam, cap, c["es"], path);
    for (const auto& [lang, sfx] : {std::pair{"en", "_en"}, std::pair{"pt", "_pt"}}) {
      const std::string tkey = cap + sfx;
      if (c.contains(lang)) check_field(fam, tkey, c[lang], path);
      const std::string prefix = c.value(std::string(lang) + "_prefix", "");
      if (!prefix.empty() && fam.contains(tkey) && fam[tkey].is_string())
        report_.expect(fam[tkey].get<std::string>().rfind(prefix, 0) == 0, member_path(path, tkey),
                       "a caption starting " + dq(prefix));
    }
  }

  if (spec["guia_intro"].is_null()) {
    for (const char* f : {"guia_intro", "guia_intro_en", "guia_intro_pt"})
      report_.expect(!fam.contains(f), member_path(path, f), "no guide intro in this family");
  } else {
    check_field(fam, "guia_intro", spec["guia_intro"][0], path);
    check_field(fam, "guia_intro_en", spec["guia_intro"][1], path);
    check_field(fam, "guia_intro_pt", spec["guia_intro"][2], path);
  }
}

void Checker::check_media() {
  if (!doc_.contains("media") || !doc_["media"].is_object()) return;
  const Json& media = doc_["media"];
  const Json& want = inv_["media"];
  report_.expect(keys_of(media) == keys_of(want), "$.media",
                 "the members " + join(Json(keys_of(want))) + " in this order");
  for (const auto& [k, v] : want.items()) {
    if (k.find("_caption") != std::string::npos) check_field(media, k, v, "$.media");
  }
  // Every reference into the store names a picture that exists.
  auto check_ref = [&](const Json& record, const std::string& path) {
    if (!record.is_object() || !record.contains("imagen_ref")) return;
    const Json& ref = record["imagen_ref"];
    report_.expect(ref.is_string() && media.contains(ref.get<std::string>()) &&
                       media[ref.get<std::string>()].is_string() &&
                       ref.get<std::string>().find("_caption") == std::string::npos,
                   member_path(path, "imagen_ref"), "the name of a picture in media");
  };
  auto notes_of = [&](const Json& record, const std::string& path) {
    if (!record.is_object() || !record.contains("notas_instalador") ||
        !record["notas_instalador"].is_array())
      return;
    const Json& notes = record["notas_instalador"];
    for (std::size_t i = 0; i < notes.size(); ++i)
      check_ref(notes[i], index_path(member_path(path, "notas_instalador"), i));
  };
  if (doc_.contains("tecnologias") && doc_["tecnologias"].is_object())
    for (const auto& [id, t] : doc_["tecnologias"].items())
      notes_of(t, member_path("$.tecnologias", id));
  if (doc_.contains("modelos") && doc_["modelos"].is_array())
    for (std::size_t i = 0; i < doc_["modelos"].size(); ++i)
      notes_of(doc_["modelos"][i], index_path("$.modelos", i));
  if (doc_.contains("familias_fallos") && doc_["familias_fallos"].is_object())
    for (const auto& [id, f] : doc_["familias_fallos"].items()) {
      const std::string path = member_path("$.familias_fallos", id);
      notes_of(f, path);
      if (f.is_object() && f.contains("codigos_alerta") && f["codigos_alerta"].is_array())
        for (std::size_t i = 0; i < f["codigos_alerta"].size(); ++i)
          check_ref(f["codigos_alerta"][i], index_path(member_path(path, "codigos_alerta"), i));
    }
}

void Checker::check_pictures() {
  struct Loaded {
    std::string bytes;
    std::string where;
  };
  std::map<std::string, Loaded> files;  // picture value -> bytes
  std::size_t pictures = 0;
  for (const auto& pic : inv_["pictures"]) {
    const std::string owner = pic["owner"];
    const std::string field = pic["field"];
    const Json* holder = nullptr;
    std::string path;
    if (owner == "media") {
      holder = doc_.contains("media") ? &doc_["media"] : nullptr;
      path = "$.media";
    } else {
      holder = family_record(owner);
      path = member_path("$.familias_fallos", owner);
    }
    if (!holder || !holder->is_object() || !holder->contains(field) ||
        !(*holder)[field].is_string())
      continue;
    path = member_path(path, field);
    const std::string value = (*holder)[field];
    const std::string file = pic["file"];
    ++pictures;

    std::string bytes;
    if (value.rfind(kDataUri, 0) == 0) {
      auto decoded = decode_base64(std::string_view(value).substr(kDataUri.size()));
      if (!report_.expect(decoded.has_value(), path, "a WebP data URI with valid padded base64"))
        continue;
      bytes = std::move(*decoded);
    } else {
      if (!report_.expect(value == file, path, dq(file))) continue;
      const auto disk = options_.images_dir / std::filesystem::path(file).filename();
      std::ifstream in(disk, std::ios::binary);
      if (!report_.expect(static_cast<bool>(in), path,
                          "the picture file " + disk.string() + " to exist"))
        continue;
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string error;
    const auto info = read_webp_info(bytes, error);
    if (!report_.expect(info.has_value(), path, error)) continue;
    const unsigned w = pic["width"];
    const unsigned h = pic["height"];
    const bool alpha = pic["alpha"];
    report_.expect(info->width == w && info->height == h, path,
                   std::to_string(w) + " x " + std::to_string(h) + " pixels, found " +
                       std::to_string(info->width) + " x " + std::to_string(info->height));
    report_.expect(info->lossy, path, "a lossy WebP (VP8), found lossless");
    report_.expect(
        info->alpha == alpha, path,
        alpha ? "an extended WebP with an alpha channel" : "a WebP without an alpha channel");
    files.emplace(value, Loaded{std::move(bytes), path});
  }
  report_.count("pictures", pictures);

  for (const auto& pair : inv_["identical_pairs"]) {
    auto value_of = [&](const Json& owner, const Json& field) -> const Json* {
      const Json* f = family_record(owner.get<std::string>());
      return f && f->contains(field.get<std::string>()) ? &(*f)[field.get<std::string>()] : nullptr;
    };
    const Json* a = value_of(pair[0], pair[1]);
    const Json* b = value_of(pair[2], pair[3]);
    if (a && b)
      report_.expect(
          *a == *b,
          member_path(member_path("$.familias_fallos", pair[2].get<std::string>()),
                      pair[3].get<std::string>()),
          "the same picture as " + pair[0].get<std::string>() + "." + pair[1].get<std::string>());
  }
  // Only the pairs above may share bytes; any other duplicate is a picture in the wrong place.
  for (auto a = files.begin(); a != files.end(); ++a)
    for (auto b = std::next(a); b != files.end(); ++b)
      report_.expect(a->second.bytes != b->second.bytes, b->second.where,
                     "a picture of its own, not the bytes of " + a->second.where);
}

}  // namespace kb
