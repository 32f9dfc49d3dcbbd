/*
 * Checks the document's catalogue against the inventory in ctx.inv: the root members and their
 * comments, the technologies, the models and the fault families, reporting each mismatch with its
 * JSON path. Each record type has a fixed member list whose order check_member_order enforces, and
 * check_field compares field values with the inventory spec. check_notes_of matches installer
 * notes one by one. check_models gathers the families that models name, so any family no model
 * uses is reported, and check_families ends by comparing the notes the inventory calls identical.
 * ctx.tallies.notes and model_guides_pending are set here; check_budgets reads both.
 */
#include "catalogue.h"

#include <algorithm>
#include <set>

#include "content.h"
#include "guide.h"
#include "json_path.h"
#include "records.h"
#include "text_util.h"

namespace kb {
namespace {

// Family members in the only order a record may list them; a member missing from this list is
// reported as unknown.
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
                                                 "guia_intro_pt",
                                                 "nut"};
// Model members in their required order; the same rank rules apply as for families.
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
// Technology members in their required order.
const std::vector<std::string> kTechnologyMembers = {
    "nombre", "desc", "notas_instalador", "nombre_en", "nombre_pt", "desc_en", "desc_pt"};
// Picture members whose presence depends on the inventory's pictures list.
const std::vector<std::string> kPictureFields = {"sai_imagen", "sai_imagen_rack", "panel_imagen",
                                                 "zonas_imagen"};

std::vector<std::string> keys_of(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : object.items()) keys.push_back(k);
  return keys;
}

// Collects each spec's `field` in inventory order, the order the document's keys must follow.
std::vector<std::string> ids_of(const Json& specs, const char* field) {
  std::vector<std::string> ids;
  for (const auto& s : specs) ids.push_back(s[field]);
  return ids;
}

// The expected notes are the inventory entries with a matching owner and id, in inventory order;
// the i-th note in the document is compared with the i-th entry.
void check_notes_of(Context& ctx, const std::string& owner, const std::string& id,
                    const Json& record, const std::string& path) {
  Report& report = ctx.report;
  std::vector<const Json*> expected;
  for (const auto& n : ctx.inv["notes"])
    if (n["owner"] == owner && n["id"] == id) expected.push_back(&n);
  const std::string npath = member_path(path, "notas_instalador");
  // With no expected notes the record must not carry notas_instalador at all, not even an empty
  // array.
  if (expected.empty()) {
    report.expect(!record.contains("notas_instalador"), npath, "no installer notes on this record");
    return;
  }
  // A missing or non-array member stops here, since the loop below indexes into it.
  if (!report.expect(
          record.contains("notas_instalador") && record["notas_instalador"].is_array(), path,
          "member \"notas_instalador\" with " + std::to_string(expected.size()) + " note(s)"))
    return;
  const Json& notes = record["notas_instalador"];
  // A count mismatch is reported once, and the loop compares only up to the shorter length.
  report.expect(notes.size() == expected.size(), npath,
                std::to_string(expected.size()) + " note(s)");
  for (std::size_t i = 0; i < notes.size() && i < expected.size(); ++i) {
    const Json& note = notes[i];
    const Json& spec = *expected[i];
    const std::string p = index_path(npath, i);
    check_record(report, note, note_shape(), p);
    // Every compared note counts toward the notes total, even one that fails its shape check.
    ++ctx.tallies.notes;
    if (!note.is_object()) continue;
    for (const char* f : {"icono", "titulo", "titulo_en"}) check_field(report, note, f, spec[f], p);
    // A picture reference must appear exactly when the spec gives one.
    if (spec.contains("imagen_ref"))
      check_field(report, note, "imagen_ref", spec["imagen_ref"], p);
    else
      report.expect(!note.contains("imagen_ref"), member_path(p, "imagen_ref"),
                    "no picture on this note");
    // Only specs flagged exact are passed to check_exact, together with the inventory's
    // telling_note.
    if (spec.contains("exact")) check_exact(report, note, ctx.inv["telling_note"], p);
  }
}

void check_model_numbers(Context& ctx, const Json& m, const std::string& path) {
  // Counts must be integers and bat_ah any number; when va and w are both numbers, w above va
  // fails, e.g. va 1000 with w 1200.
  for (const char* f : {"va", "w", "bat_n"})
    if (m.contains(f))
      ctx.report.expect(m[f].is_number_integer(), member_path(path, f), "an integer");
  if (m.contains("bat_ah"))
    ctx.report.expect(m["bat_ah"].is_number(), member_path(path, "bat_ah"), "a number");
  if (m.contains("va") && m.contains("w") && m["va"].is_number() && m["w"].is_number())
    ctx.report.expect(m["w"].get<double>() <= m["va"].get<double>(), member_path(path, "w"),
                      "at most va");
}

void check_model_references(Context& ctx, const Json& m, const std::string& path,
                            std::set<std::string>& used_families) {
  const Json& doc = ctx.doc;
  // tec must name a key of tecnologias; this is checked only when tec is a string.
  if (m.contains("tec") && m["tec"].is_string())
    ctx.report.expect(
        doc.contains("tecnologias") && doc["tecnologias"].contains(m["tec"].get<std::string>()),
        member_path(path, "tec"), "a key of tecnologias");
  if (m.contains("familia_fallos") && m["familia_fallos"].is_string()) {
    const std::string fam = m["familia_fallos"];
    // The family is recorded even when it names no real family, so check_models can later find
    // families no model uses.
    used_families.insert(fam);
    ctx.report.expect(doc.contains("familias_fallos") && doc["familias_fallos"].is_object() &&
                          doc["familias_fallos"].contains(fam),
                      member_path(path, "familia_fallos"), "a key of familias_fallos");
  }
}

// The large rack models carry a guide of their own; every other model has none.
void check_model_guide(Context& ctx, const Json& m, const std::string& ref,
                       const std::string& path) {
  // model_guides maps a model ref to its guide titles; a ref absent from it must carry none of the
  // four guide members.
  Report& report = ctx.report;
  const Json& guide_titles = ctx.inv["model_guides"];
  if (!guide_titles.contains(ref)) {
    for (const char* f : {"guia_rapida", "guia_intro", "guia_intro_en", "guia_intro_pt"})
      report.expect(!m.contains(f), member_path(path, f), "no own guide on this model");
    return;
  }
  const Json& intro = ctx.inv["model_guide_intro"];
  // The three intro texts are matched in order to the base, _en and _pt members.
  check_field(report, m, "guia_intro", intro[0], path);
  check_field(report, m, "guia_intro_en", intro[1], path);
  check_field(report, m, "guia_intro_pt", intro[2], path);
  // With allow_pending, a missing guide becomes a pending item and sets model_guides_pending,
  // which holds back every total in check_budgets; without it, a missing guide fails.
  if (!m.contains("guia_rapida") && ctx.options.allow_pending) {
    report.pending(member_path(path, "guia_rapida"), "the model's own guide has not landed yet");
    ctx.tallies.model_guides_pending = true;
  } else if (report.expect(m.contains("guia_rapida"), path,
                           "member \"guia_rapida\" (the model's own guide)")) {
    check_guide(ctx, m["guia_rapida"], guide_titles[ref], false, "model " + ref,
                member_path(path, "guia_rapida"));
  }
}

void check_caption(Context& ctx, const Json& captions, const Json& fam, const std::string& field,
                   const std::string& key, const std::string& path) {
  // A caption exists only beside its picture: when the spec's captions lack `key`, none of the
  // three language variants may appear; otherwise all three must be strings.
  Report& report = ctx.report;
  const std::string cap = field + "_caption";
  if (!captions.contains(key)) {
    for (const char* s : {"", "_en", "_pt"})
      report.expect(!fam.contains(cap + s), member_path(path, cap + s),
                    "no caption without its picture");
    return;
  }
  const Json& c = captions[key];
  for (const char* s : {"", "_en", "_pt"})
    report.expect(fam.contains(cap + s) && fam[cap + s].is_string(), path, "member " + dq(cap + s));
  if (c.contains("es")) check_field(report, fam, cap, c["es"], path);
  for (const auto& [lang, sfx] : {std::pair{"en", "_en"}, std::pair{"pt", "_pt"}}) {
    const std::string tkey = cap + sfx;
    if (c.contains(lang)) check_field(report, fam, tkey, c[lang], path);
    // An optional en_prefix or pt_prefix only requires the translated caption to start with it;
    // rfind at position 0 is a starts-with test.
    const std::string prefix = c.value(std::string(lang) + "_prefix", "");
    if (!prefix.empty() && fam.contains(tkey) && fam[tkey].is_string())
      report.expect(fam[tkey].get<std::string>().rfind(prefix, 0) == 0, member_path(path, tkey),
                    "a caption starting " + dq(prefix));
  }
}

void check_family_catalogue(Context& ctx, const Json& spec, const Json& fam,
                            const std::string& path) {
  Report& report = ctx.report;
  for (const char* f : {"nombre", "nombre_en", "nombre_pt", "manual", "display_type"})
    check_field(report, fam, f, spec[f], path);
  // A null leds_config in the spec means the member must be absent.
  if (spec["leds_config"].is_null())
    report.expect(!fam.contains("leds_config"), member_path(path, "leds_config"),
                  "no leds_config in this family");
  else
    check_field(report, fam, "leds_config", spec["leds_config"], path);

  const std::string id = spec["id"];
  for (const auto& field : kPictureFields) {
    const auto& pictures = ctx.inv["pictures"];
    // A picture member is required when the inventory lists this family id with this field, and
    // forbidden otherwise.
    const bool listed = std::any_of(pictures.begin(), pictures.end(), [&](const Json& p) {
      return p["owner"] == id && p["field"] == field;
    });
    if (listed)
      report.expect(fam.contains(field) && fam[field].is_string(), path, "member " + dq(field));
    else
      report.expect(!fam.contains(field), member_path(path, field),
                    "no " + field + " in this family");
  }
  check_caption(ctx, spec["captions"], fam, "panel_imagen", "panel", path);
  check_caption(ctx, spec["captions"], fam, "zonas_imagen", "zones", path);

  if (spec["guia_intro"].is_null()) {
    for (const char* f : {"guia_intro", "guia_intro_en", "guia_intro_pt"})
      report.expect(!fam.contains(f), member_path(path, f), "no guide intro in this family");
  } else {
    // The spec's guia_intro array gives the texts for the base, _en and _pt members in that order.
    for (std::size_t i = 0; i < 3; ++i)
      check_field(report, fam,
                  std::string("guia_intro") + (i == 0   ? ""
                                               : i == 1 ? "_en"
                                                        : "_pt"),
                  spec["guia_intro"][i], path);
  }
}

// A note at [owner, record, index]: null when the document lacks it.
const Json* note_at(const Json& doc, const Json& where) {
  const std::string owner = where[0];
  const std::string id = where[1];
  const std::size_t index = where[2];
  // Each missing level, wrong type or short array yields null instead of throwing, so a pair that
  // names a missing note is skipped.
  if (!doc.contains(owner)) return nullptr;
  const Json& records = doc[owner];
  if (!records.is_object() || !records.contains(id) || !records[id].is_object()) return nullptr;
  const Json& record = records[id];
  if (!record.contains("notas_instalador")) return nullptr;
  const Json& notes = record["notas_instalador"];
  return notes.is_array() && notes.size() > index ? &notes[index] : nullptr;
}

std::string note_path(const Json& where) {
  // Builds the note's path from the same three parts, for use in report messages.
  return index_path(member_path(member_path(member_path("$", where[0].get<std::string>()),
                                            where[1].get<std::string>()),
                                "notas_instalador"),
                    where[2].get<std::size_t>());
}

// The notes the inventory calls identical.
void check_identical_notes(Context& ctx) {
  for (const auto& pair : ctx.inv["identical_notes"]) {
    const Json* a = note_at(ctx.doc, pair[0]);
    const Json* b = note_at(ctx.doc, pair[1]);
    // A pair in which either note is absent is skipped; the per-record note checks report such
    // notes.
    if (a && b)
      ctx.report.expect(*a == *b, note_path(pair[1]), "the same note as " + note_path(pair[0]));
  }
}

}  // namespace

// Null unless familias_fallos is an object holding `id` as an object, so callers test one pointer
// instead of each level.
const Json* family_record(const Context& ctx, const std::string& id) {
  if (!ctx.doc.contains("familias_fallos") || !ctx.doc["familias_fallos"].is_object())
    return nullptr;
  const Json& fams = ctx.doc["familias_fallos"];
  return fams.contains(id) && fams[id].is_object() ? &fams[id] : nullptr;
}

void check_root(Context& ctx) {
  const Json& doc = ctx.doc;
  const Json& inv = ctx.inv;
  // Root names must equal root_order exactly, so a missing, extra or moved member all fail this
  // single check.
  ctx.report.expect(keys_of(doc) == inv["root_order"].get<std::vector<std::string>>(), "$",
                    "root members in the order " + join(inv["root_order"]));
  // Each entry of the inventory's comments names a root member and the value it must hold.
  for (const auto& [key, text] : inv["comments"].items())
    check_field(ctx.report, doc, key, text, "$");
  for (const char* key : {"tecnologias", "familias_fallos", "media"})
    if (doc.contains(key))
      ctx.report.expect(doc[key].is_object(), member_path("$", key), "a JSON object");
  if (doc.contains("modelos"))
    ctx.report.expect(doc["modelos"].is_array(), "$.modelos", "a JSON array");
}

void check_technologies(Context& ctx) {
  if (!ctx.doc.contains("tecnologias") || !ctx.doc["tecnologias"].is_object()) return;
  const Json& techs = ctx.doc["tecnologias"];
  const auto want = ids_of(ctx.inv["technologies"], "id");
  ctx.report.expect(keys_of(techs) == want, "$.tecnologias",
                    "the technologies " + join(want) + " in this order");

  for (const auto& spec : ctx.inv["technologies"]) {
    const std::string id = spec["id"];
    const std::string path = member_path("$.tecnologias", id);
    // A technology the document lacks was already reported by the key comparison above, so it is
    // skipped here.
    if (!techs.contains(id)) continue;
    const Json& tec = techs[id];
    if (!ctx.report.expect(tec.is_object(), path, "a technology record")) continue;
    check_member_order(ctx.report, tec, kTechnologyMembers, path, "a technology record");
    for (const char* f : {"nombre", "nombre_en", "nombre_pt", "desc", "desc_en", "desc_pt"})
      check_field(ctx.report, tec, f, spec[f], path);
    check_notes_of(ctx, "tecnologias", id, tec, path);
    ctx.report.count("technologies");
  }
}

void check_models(Context& ctx) {
  if (!ctx.doc.contains("modelos") || !ctx.doc["modelos"].is_array()) return;
  Report& report = ctx.report;
  const Json& models = ctx.doc["modelos"];
  const Json& specs = ctx.inv["models"];
  // A count mismatch is reported once; models beyond the spec list are still checked but have no
  // spec to compare with.
  report.expect(models.size() == specs.size(), "$.modelos",
                std::to_string(specs.size()) + " models");
  std::set<std::string> refs;
  std::set<std::string> used_families;
  for (std::size_t i = 0; i < models.size(); ++i) {
    const Json& m = models[i];
    const std::string path = index_path("$.modelos", i);
    if (!report.expect(m.is_object(), path, "a model record")) continue;
    check_member_order(report, m, kModelMembers, path, "a model record");
    // A missing or non-string ref becomes empty, which fails the uniqueness check below while the
    // remaining checks still run.
    const std::string ref =
        m.contains("ref") && m["ref"].is_string() ? m["ref"].get<std::string>() : "";
    // An empty ref is never inserted; for a repeated ref insert().second is false, so the second
    // model with that ref fails.
    report.expect(!ref.empty() && refs.insert(ref).second, member_path(path, "ref"),
                  "a unique model reference");
    check_model_numbers(ctx, m, path);
    check_model_references(ctx, m, path, used_families);
    // Models are matched to specs by position, and every member the spec lists is compared.
    if (i < specs.size())
      for (const auto& [k, v] : specs[i].items()) check_field(report, m, k, v, path);
    check_notes_of(ctx, "modelos", ref, m, path);
    check_model_guide(ctx, m, ref, path);
    report.count("models");
  }
  // Runs after every model has been read, so used_families is complete.
  if (ctx.doc.contains("familias_fallos") && ctx.doc["familias_fallos"].is_object())
    for (const auto& [id, fam] : ctx.doc["familias_fallos"].items())
      report.expect(used_families.count(id) == 1, member_path("$.familias_fallos", id),
                    "a family used by at least one model");
}

void check_families(Context& ctx) {
  if (!ctx.doc.contains("familias_fallos") || !ctx.doc["familias_fallos"].is_object()) return;
  const Json& fams = ctx.doc["familias_fallos"];
  const auto want = ids_of(ctx.inv["families"], "id");
  ctx.report.expect(keys_of(fams) == want, "$.familias_fallos",
                    "the families " + join(want) + " in this order");
  // Specs are walked in inventory order; a family the document lacks was already reported by the
  // key comparison.
  for (const auto& spec : ctx.inv["families"]) {
    const std::string id = spec["id"];
    if (!fams.contains(id)) continue;
    const std::string path = member_path("$.familias_fallos", id);
    const Json& fam = fams[id];
    if (!ctx.report.expect(fam.is_object(), path, "a family record")) continue;
    check_member_order(ctx.report, fam, kFamilyMembers, path, "a family record");
    check_family_catalogue(ctx, spec, fam, path);
    check_notes_of(ctx, "familias_fallos", id, fam, path);
    check_tables(ctx, spec, fam, path);
    ctx.report.count("families");
  }
  // Runs once after all families, since an identical pair may span two different records.
  check_identical_notes(ctx);
}

void check_member_order(Report& report, const Json& record, const std::vector<std::string>& order,
                        const std::string& path, const std::string& what) {
  // Members may be left out, but those present must rise strictly in rank, e.g. with order a, b, c
  // a record listing c then a fails at a. A member that is not in `order` is reported and leaves
  // the previous rank as it was, so the next member is compared with the last known one.
  std::string previous;
  std::size_t previous_rank = 0;
  for (const auto& [k, v] : record.items()) {
    const auto it = std::find(order.begin(), order.end(), k);
    if (!report.expect(it != order.end(), member_path(path, k), "no such member in " + what))
      continue;
    const auto rank = static_cast<std::size_t>(it - order.begin());
    if (!previous.empty())
      report.expect(rank > previous_rank, member_path(path, k),
                    dq(k) + " after " + dq(previous) + " in the member order of " + what);
    previous = k;
    previous_rank = rank;
  }
}

}  // namespace kb
