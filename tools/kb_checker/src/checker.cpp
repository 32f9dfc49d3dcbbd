#include "checker.h"

#include <algorithm>
#include <regex>

#include "json_path.h"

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
  return "a value";
}

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool is_blank_byte(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// U+00A0 and the other Unicode blanks a pasted text tends to bring along.
bool has_unicode_blank_edge(std::string_view s) {
  static const std::string_view blanks[] = {"\xC2\xA0", "\xE2\x80\x89", "\xE2\x80\xAF",
                                            "\xE3\x80\x80", "\xE2\x80\x8B"};
  for (auto b : blanks)
    if (s.substr(0, b.size()) == b || ends_with(s, b)) return true;
  return false;
}

std::string dq(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

Checker::Checker(const Json& doc, const Json& inventory, Options options, Report& report)
    : doc_(doc), inv_(inventory), options_(std::move(options)), report_(report) {}

void Checker::run() {
  if (!report_.expect(doc_.is_object(), "$", "a JSON object at the root")) return;
  check_texts(doc_, "$");
  check_root();
  check_technologies();
  check_models();
  check_families();
  check_media();
  check_pictures();
  check_telling_rows();
  check_budgets();
}

// ---------------------------------------------------------------- format

void Checker::check_texts(const Json& value, const std::string& path) {
  if (value.is_object()) {
    for (const auto& [key, child] : value.items()) check_texts(child, member_path(path, key));
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i) check_texts(value[i], index_path(path, i));
  } else if (value.is_string()) {
    const auto& s = value.get_ref<const std::string&>();
    if (!report_.expect(!s.empty(), path, "a non-empty text")) return;
    report_.expect(
        !is_blank_byte(s.front()) && !is_blank_byte(s.back()) && !has_unicode_blank_edge(s), path,
        "no leading or trailing blanks in " + dq(s));
    report_.expect(s.find('<') == std::string::npos, path, "plain text without \"<\" in " + dq(s));
    const bool control = std::any_of(s.begin(), s.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    report_.expect(!control, path, "one line of text without control characters or line breaks");
    static const std::regex entity("&(#[0-9]+|#x[0-9A-Fa-f]+|[A-Za-z][A-Za-z0-9]*);");
    report_.expect(!std::regex_search(s, entity), path, "no character entities in " + dq(s));
  }
}

bool Checker::check_kind(const Json& value, FieldKind kind, const std::string& path) {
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
  return report_.expect(ok, path, kind_name(kind));
}

Layout Checker::check_record(const Json& rec, const RecordShape& shape, const std::string& path) {
  if (!report_.expect(rec.is_object(), path,
                      std::string("a JSON object (") + std::string(shape.what) + ")"))
    return Layout::Broken;

  auto field_of = [&](std::string_view key) -> const FieldSpec* {
    for (const auto& f : shape.fields)
      if (f.name == key) return &f;
    return nullptr;
  };
  auto base_of_translation = [&](std::string_view key) -> const FieldSpec* {
    if (!ends_with(key, "_en") && !ends_with(key, "_pt")) return nullptr;
    const FieldSpec* f = field_of(key.substr(0, key.size() - 3));
    return f && f->localised ? f : nullptr;
  };
  auto is_trailing = [&](std::string_view key) {
    return std::find(shape.trailing.begin(), shape.trailing.end(), key) != shape.trailing.end();
  };

  std::map<std::string, std::size_t> pos;
  std::size_t i = 0;
  bool ok = true;
  for (const auto& [key, value] : rec.items()) {
    pos[key] = i++;
    const bool known = field_of(key) || base_of_translation(key) || is_trailing(key);
    ok &= report_.expect(known, member_path(path, key),
                         std::string("no such member in a ") + std::string(shape.what));
  }

  // Base fields: present when required, of their kind, in stored order.
  std::size_t last_base_pos = 0;
  for (std::size_t rank = 0; rank < shape.fields.size(); ++rank) {
    const auto& f = shape.fields[rank];
    const std::string key(f.name);
    if (!rec.contains(key)) {
      if (f.required)
        ok &= report_.expect(false, path, "member " + dq(key) + " in a " + std::string(shape.what));
      continue;
    }
    ok &= check_kind(rec[key], f.kind, member_path(path, key));
    last_base_pos = std::max(last_base_pos, pos[key]);
  }
  std::string previous;
  std::size_t previous_rank = 0;
  for (const auto& [key, value] : rec.items()) {
    const FieldSpec* f = field_of(key);
    if (!f) continue;
    const std::size_t rank = static_cast<std::size_t>(f - shape.fields.data());
    if (!previous.empty() && rank < previous_rank) {
      ok &= report_.expect(false, member_path(path, key),
                           dq(key) + " before " + dq(previous) + " (stored order of a " +
                               std::string(shape.what) + ")");
    }
    previous = key;
    previous_rank = rank;
  }
  for (const auto& t : shape.trailing) {
    const std::string key(t);
    if (!rec.contains(key)) continue;
    if (key == "cadencia")
      ok &= check_cadence(rec[key], member_path(path, key));
    else
      check_kind(rec[key], FieldKind::Text, member_path(path, key));
    std::size_t later = 0;
    for (const auto& [k, v] : rec.items())
      if (!is_trailing(k)) later = std::max(later, pos[k]);
    ok &= report_.expect(pos[key] > later, member_path(path, key), "the last member of the record");
  }

  // Translations: both present for every localised field, same kind, same length.
  bool any_translation = false;
  bool block = true;
  bool interleaved = true;
  for (const auto& f : shape.fields) {
    const std::string key(f.name);
    for (const char* suffix : {"_en", "_pt"}) {
      const std::string tkey = key + suffix;
      if (!f.localised || !rec.contains(tkey)) continue;
      if (!rec.contains(key))
        ok &= report_.expect(false, member_path(path, tkey), "its base field " + dq(key));
    }
    if (!f.localised || !rec.contains(key)) continue;
    const Json& base = rec[key];
    const bool empty_list = base.is_array() && base.empty();
    for (const char* suffix : {"_en", "_pt"}) {
      const std::string tkey = key + suffix;
      const std::string tpath = member_path(path, tkey);
      if (!rec.contains(tkey)) {
        if (!empty_list)
          ok &= report_.expect(false, path,
                               "member " + dq(tkey) + " (translation of " + dq(key) + ")");
        continue;
      }
      any_translation = true;
      const Json& tr = rec[tkey];
      if (!check_kind(tr, f.kind, tpath)) {
        ok = false;
        continue;
      }
      if (base.is_array())
        ok &= report_.expect(
            tr.size() == base.size(), tpath,
            std::to_string(base.size()) + " elements, as many as " + dq(key) + " has");
      block = block && pos[tkey] > last_base_pos;
    }
    if (rec.contains(key + "_en") && rec.contains(key + "_pt"))
      interleaved =
          interleaved && pos[key + "_en"] == pos[key] + 1 && pos[key + "_pt"] == pos[key] + 2;
    else if (rec.contains(key + "_en") || rec.contains(key + "_pt"))
      interleaved = false;
  }
  if (!any_translation) return ok ? Layout::Block : Layout::Broken;
  if (!block && !interleaved) {
    report_.expect(
        false, path,
        "translations as a block after the Spanish fields, or each right after its base field");
    return Layout::Broken;
  }
  if (!ok) return Layout::Broken;
  return block ? Layout::Block : Layout::Interleaved;
}

// A beep cadence the page can play: {"pares": [[on, off], ...], "repite": bool}, with 1 to 8
// pairs of whole milliseconds, each beep 30-5000 ms and each silence 0-30000 ms.
bool Checker::check_cadence(const Json& cadence, const std::string& path) {
  constexpr const char* shape = "{\"pares\": [[on, off], ...], \"repite\": true or false}";
  if (!report_.expect(cadence.is_object() && cadence.size() == 2 && cadence.contains("pares") &&
                          cadence.contains("repite"),
                      path, shape))
    return false;
  bool ok = report_.expect(cadence["repite"].is_boolean(), member_path(path, "repite"),
                           "true or false");
  const Json& pairs = cadence["pares"];
  const std::string pairs_path = member_path(path, "pares");
  if (!report_.expect(pairs.is_array() && !pairs.empty() && pairs.size() <= 8, pairs_path,
                      "1 to 8 [on, off] pairs"))
    return false;
  auto whole_in = [](const Json& v, std::int64_t lo, std::int64_t hi) {
    return v.is_number_integer() && v.get<std::int64_t>() >= lo && v.get<std::int64_t>() <= hi;
  };
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const Json& pair = pairs[i];
    ok &= report_.expect(pair.is_array() && pair.size() == 2 && whole_in(pair[0], 30, 5000) &&
                             whole_in(pair[1], 0, 30000),
                         index_path(pairs_path, i),
                         "[on, off] in whole milliseconds, on 30-5000 and off 0-30000");
  }
  return ok;
}

void Checker::check_exact(const Json& actual, const Json& expected, const std::string& path) {
  if (actual == expected) {
    report_.expect(true, path, "");
    return;
  }
  if (expected.is_object() && actual.is_object()) {
    std::vector<std::string> want;
    std::vector<std::string> have;
    for (const auto& [k, v] : expected.items()) want.push_back(k);
    for (const auto& [k, v] : actual.items()) have.push_back(k);
    for (const auto& k : want) {
      if (!actual.contains(k)) {
        report_.breach(path, "member " + dq(k) + " = " + expected[k].dump());
      } else if (actual[k] != expected[k]) {
        check_exact(actual[k], expected[k], member_path(path, k));
      }
    }
    for (const auto& k : have)
      if (!expected.contains(k)) report_.breach(member_path(path, k), "no such member here");
    if (want.size() == have.size() && std::is_permutation(want.begin(), want.end(), have.begin()) &&
        want != have) {
      std::string order;
      for (const auto& k : want) order += (order.empty() ? "" : ", ") + k;
      report_.breach(path, "members in the order " + order);
    }
    return;
  }
  if (expected.is_array() && actual.is_array() && expected.size() == actual.size()) {
    for (std::size_t i = 0; i < expected.size(); ++i)
      if (actual[i] != expected[i]) check_exact(actual[i], expected[i], index_path(path, i));
    return;
  }
  report_.breach(path, expected.dump() + ", found " + actual.dump());
}

void Checker::check_field(const Json& record, const std::string& key, const Json& expected,
                          const std::string& path) {
  if (!record.is_object() || !record.contains(key)) {
    report_.breach(path, "member " + dq(key) + " = " + expected.dump());
    return;
  }
  check_exact(record[key], expected, member_path(path, key));
}

}  // namespace kb
