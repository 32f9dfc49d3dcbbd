/*
 * check_record validates one record against its RecordShape by running four passes over a shared
 * RecordWalk. check_known_members records each member's position and reports unknown keys.
 * check_base_fields checks the presence, kind and order of the Spanish fields. check_trailing
 * checks that trailing members come last. check_translations_of checks each _en and _pt member and
 * records whether the translations form a block or are interleaved. Later passes read pos, which
 * the first pass fills, and last_base_pos, which the second pass fills, so the passes must run in
 * this order. check_cadence validates beep cadences, and check_exact and check_field compare
 * values with expected JSON, descending to each differing part.
 */
#include "records.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "json_path.h"
#include "text_util.h"

namespace kb {
namespace {

const char* kind_name(FieldKind kind) {
  switch (kind) {
    case FieldKind::Text:
      return "a string";
    case FieldKind::Boolean:
      return "a boolean";
    case FieldKind::TextList:
      return "an array of strings";
    case FieldKind::Items:
      return "an array of strings and objects";
  }
  // Reached only for a value outside the enum, which the switch does not cover.
  return "a value";
}

// One record being checked: where each member stands, and whether all went well so far.
struct RecordWalk {
  Report& report;
  const Json& rec;
  const RecordShape& shape;
  const std::string& path;
  // Member name mapped to its index in the order items() yields, which the order checks treat as
  // the stored order.
  std::map<std::string, std::size_t> pos;
  // Highest position among the base fields present; translations form a block only if each one
  // sits after it.
  std::size_t last_base_pos = 0;
  bool ok = true;
};

std::string what(const RecordWalk& w) { return std::string(w.shape.what); }

const FieldSpec* field_of(const RecordShape& shape, std::string_view key) {
  for (const auto& f : shape.fields)
    if (f.name == key) return &f;
  return nullptr;
}

bool is_trailing(const RecordShape& shape, std::string_view key) {
  return std::find(shape.trailing.begin(), shape.trailing.end(), key) != shape.trailing.end();
}

bool is_translation(const RecordShape& shape, std::string_view key) {
  // Drops the three-character suffix, e.g. "titulo_en" becomes "titulo"; only localised fields
  // admit translations, so "cod_en" counts as unknown.
  if (!ends_with(key, "_en") && !ends_with(key, "_pt")) return false;
  const FieldSpec* f = field_of(shape, key.substr(0, key.size() - 3));
  return f && f->localised;
}

void check_known_members(RecordWalk& w) {
  std::size_t i = 0;
  for (const auto& [key, value] : w.rec.items()) {
    w.pos[key] = i++;
    const bool known =
        field_of(w.shape, key) || is_translation(w.shape, key) || is_trailing(w.shape, key);
    // Results are combined with &= so that one failure marks the record broken while checking goes
    // on.
    w.ok &= w.report.expect(known, member_path(w.path, key), "no such member in a " + what(w));
  }
}

// Base fields: present when required, of their kind, in stored order.
void check_base_fields(RecordWalk& w) {
  for (const auto& f : w.shape.fields) {
    const std::string key(f.name);
    // A missing optional field is skipped; a missing required one is reported at the record's own
    // path.
    if (!w.rec.contains(key)) {
      if (f.required)
        w.ok &= w.report.expect(false, w.path, "member " + dq(key) + " in a " + what(w));
      continue;
    }
    w.ok &= check_kind(w.report, w.rec[key], f.kind, member_path(w.path, key));
    w.last_base_pos = std::max(w.last_base_pos, w.pos[key]);
  }
  std::string previous;
  std::size_t previous_rank = 0;
  for (const auto& [key, value] : w.rec.items()) {
    const FieldSpec* f = field_of(w.shape, key);
    if (!f) continue;
    // The rank is the field's index in shape.fields; the pointer subtraction is valid because
    // field_of returns a pointer into that vector.
    const auto rank = static_cast<std::size_t>(f - w.shape.fields.data());
    // Members that are not base fields are skipped, so only base fields are compared with each
    // other. E.g. an error row holding desc (rank 4) before titulo (rank 1) is reported at titulo.
    if (!previous.empty() && rank < previous_rank)
      w.ok &= w.report.expect(
          false, member_path(w.path, key),
          dq(key) + " before " + dq(previous) + " (stored order of a " + what(w) + ")");
    previous = key;
    previous_rank = rank;
  }
}

void check_trailing(RecordWalk& w) {
  for (const auto& t : w.shape.trailing) {
    const std::string key(t);
    if (!w.rec.contains(key)) continue;
    if (key == "cadencia")
      w.ok &= check_cadence(w.report, w.rec[key], member_path(w.path, key));
    else
      check_kind(w.report, w.rec[key], FieldKind::Text, member_path(w.path, key));
    // The largest position of any non-trailing member; e.g. imagen_ref at 9 passes when the last
    // other member sits at 8.
    std::size_t later = 0;
    for (const auto& [k, v] : w.rec.items())
      if (!is_trailing(w.shape, k)) later = std::max(later, w.pos[k]);
    w.ok &= w.report.expect(w.pos[key] > later, member_path(w.path, key),
                            "the last member of the record");
  }
}

// Starts by assuming both layouts; each localised field can rule one out, and any records whether
// a translation exists at all.
struct TranslationLayout {
  bool any = false;
  bool block = true;
  bool interleaved = true;
};

// Both translations of a localised field, of its kind and, for lists, of its length.
void check_translations_of(RecordWalk& w, const FieldSpec& f, TranslationLayout& layout) {
  const std::string key(f.name);
  for (const char* suffix : {"_en", "_pt"}) {
    const std::string tkey = key + suffix;
    // A translation without its base field is reported at the translation's path; this happens
    // before the early return below.
    if (f.localised && w.rec.contains(tkey) && !w.rec.contains(key))
      w.ok &= w.report.expect(false, member_path(w.path, tkey), "its base field " + dq(key));
  }
  if (!f.localised || !w.rec.contains(key)) return;
  const Json& base = w.rec[key];
  // An empty base list needs no translations, e.g. "causas": [] without causas_en passes.
  const bool empty_list = base.is_array() && base.empty();
  for (const char* suffix : {"_en", "_pt"}) {
    const std::string tkey = key + suffix;
    const std::string tpath = member_path(w.path, tkey);
    if (!w.rec.contains(tkey)) {
      if (!empty_list)
        w.ok &= w.report.expect(false, w.path,
                                "member " + dq(tkey) + " (translation of " + dq(key) + ")");
      continue;
    }
    layout.any = true;
    const Json& tr = w.rec[tkey];
    if (!check_kind(w.report, tr, f.kind, tpath)) {
      w.ok = false;
      continue;
    }
    // Lists must match in length: three causas need three elements in causas_en and in causas_pt.
    if (base.is_array())
      w.ok &= w.report.expect(
          tr.size() == base.size(), tpath,
          std::to_string(base.size()) + " elements, as many as " + dq(key) + " has");
    layout.block = layout.block && w.pos[tkey] > w.last_base_pos;
  }
  // Interleaved means key, key_en and key_pt are consecutive, e.g. positions 1, 2 and 3; having
  // only one of the pair rules interleaving out.
  if (w.rec.contains(key + "_en") && w.rec.contains(key + "_pt"))
    layout.interleaved = layout.interleaved && w.pos[key + "_en"] == w.pos[key] + 1 &&
                         w.pos[key + "_pt"] == w.pos[key] + 2;
  else if (w.rec.contains(key + "_en") || w.rec.contains(key + "_pt"))
    layout.interleaved = false;
}

}  // namespace

bool check_kind(Report& report, const Json& value, FieldKind kind, const std::string& path) {
  bool ok = false;
  switch (kind) {
    case FieldKind::Text:
      ok = value.is_string();
      break;
    case FieldKind::Boolean:
      ok = value.is_boolean();
      break;
    case FieldKind::TextList:
      ok = value.is_array() &&
           std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_string(); });
      break;
    case FieldKind::Items:
      ok = value.is_array() && std::all_of(value.begin(), value.end(), [](const Json& v) {
             return v.is_string() || v.is_object();
           });
      break;
  }
  // The kind's name becomes the expectation text, e.g. "expected an array of strings".
  return report.expect(ok, path, kind_name(kind));
}

Layout check_record(Report& report, const Json& rec, const RecordShape& shape,
                    const std::string& path) {
  if (!report.expect(rec.is_object(), path,
                     std::string("a JSON object (") + std::string(shape.what) + ")"))
    return Layout::Broken;
  RecordWalk w{report, rec, shape, path, {}, 0, true};
  check_known_members(w);
  check_base_fields(w);
  check_trailing(w);
  TranslationLayout layout;
  for (const auto& f : shape.fields) check_translations_of(w, f, layout);
  // A record with no translations counts as Block when nothing else failed.
  if (!layout.any) return w.ok ? Layout::Block : Layout::Broken;
  // Mixed placement is reported once, at the record's path.
  if (!layout.block && !layout.interleaved) {
    report.expect(
        false, path,
        "translations as a block after the Spanish fields, or each right after its base field");
    return Layout::Broken;
  }
  if (!w.ok) return Layout::Broken;
  // Both layouts can hold at once, e.g. when only the last base field has translations; Block is
  // returned then.
  return layout.block ? Layout::Block : Layout::Interleaved;
}

// A beep cadence the page can play: {"pares": [[on, off], ...], "repite": bool}, with 1 to 8
// pairs of whole milliseconds, each beep 30-5000 ms and each silence 0-120000 ms (a beep every 2
// minutes).
bool check_cadence(Report& report, const Json& cadence, const std::string& path) {
  constexpr const char* shape = "{\"pares\": [[on, off], ...], \"repite\": true or false}";
  // Exactly two members are allowed, so any extra key fails the whole cadence.
  if (!report.expect(cadence.is_object() && cadence.size() == 2 && cadence.contains("pares") &&
                         cadence.contains("repite"),
                     path, shape))
    return false;
  bool ok =
      report.expect(cadence["repite"].is_boolean(), member_path(path, "repite"), "true or false");
  const Json& pairs = cadence["pares"];
  const std::string pairs_path = member_path(path, "pares");
  // A missing, empty or oversized pair list ends the check, since the pairs below cannot be read.
  if (!report.expect(pairs.is_array() && !pairs.empty() && pairs.size() <= 8, pairs_path,
                     "1 to 8 [on, off] pairs"))
    return false;
  auto whole_in = [](const Json& v, std::int64_t lo, std::int64_t hi) {
    // The values must be JSON integers, so 250.0 or "250" fail.
    return v.is_number_integer() && v.get<std::int64_t>() >= lo && v.get<std::int64_t>() <= hi;
  };
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const Json& pair = pairs[i];
    // E.g. [200, 800] passes, while [20, 800] fails because the beep is under 30 ms.
    ok &= report.expect(pair.is_array() && pair.size() == 2 && whole_in(pair[0], 30, 5000) &&
                            whole_in(pair[1], 0, 120000),
                        index_path(pairs_path, i),
                        "[on, off] in whole milliseconds, on 30-5000 and off 0-120000");
  }
  return ok;
}

namespace {

void check_exact_object(Report& report, const Json& actual, const Json& expected,
                        const std::string& path) {
  std::vector<std::string> want;
  std::vector<std::string> have;
  // The key lists keep iteration order so that the order comparison below can use them.
  for (const auto& [k, v] : expected.items()) want.push_back(k);
  for (const auto& [k, v] : actual.items()) have.push_back(k);
  for (const auto& k : want) {
    // A missing member is reported with its expected value; a differing member is compared
    // recursively, so the breach lands on the deepest difference.
    if (!actual.contains(k))
      report.breach(path, "member " + dq(k) + " = " + expected[k].dump());
    else if (actual[k] != expected[k])
      check_exact(report, actual[k], expected[k], member_path(path, k));
  }
  for (const auto& k : have)
    if (!expected.contains(k)) report.breach(member_path(path, k), "no such member here");
  // Order is reported only when both objects hold the same keys in a different order, so a missing
  // or extra key never also yields an order message.
  if (want.size() == have.size() && std::is_permutation(want.begin(), want.end(), have.begin()) &&
      want != have)
    report.breach(path, "members in the order " + join(want));
}

}  // namespace

void check_exact(Report& report, const Json& actual, const Json& expected,
                 const std::string& path) {
  // An exact match still counts as one check, through expect(true).
  if (actual == expected) {
    report.expect(true, path, "");
  } else if (expected.is_object() && actual.is_object()) {
    check_exact_object(report, actual, expected, path);
  } else if (expected.is_array() && actual.is_array() && expected.size() == actual.size()) {
    for (std::size_t i = 0; i < expected.size(); ++i)
      if (actual[i] != expected[i])
        check_exact(report, actual[i], expected[i], index_path(path, i));
  } else {
    // E.g. expected 5 and actual 6 print "expected 5, found 6".
    report.breach(path, expected.dump() + ", found " + actual.dump());
  }
}

void check_field(Report& report, const Json& record, const std::string& key, const Json& expected,
                 const std::string& path) {
  // A non-object record and a missing member are both reported as one breach that states the
  // expected value.
  if (!record.is_object() || !record.contains(key)) {
    report.breach(path, "member " + dq(key) + " = " + expected.dump());
    return;
  }
  check_exact(report, record[key], expected, member_path(path, key));
}

}  // namespace kb
