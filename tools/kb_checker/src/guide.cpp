/*
 * Each guide step is checked for its shape, its title and its item count. check_guide walks the
 * steps in order, compares each step's "titulo" with the inventory title at the same index, and
 * requires 2 to 7 entries in "items". It pairs the entries at each index across items, items_en
 * and items_pt. check_item accepts three texts, or three identical trilingual objects (recording
 * the owning family in the tallies). Per-language objects are accepted only for the allowed
 * family, and check_per_language_item checks each of those against the plain item shape and
 * requires equal sub-item counts.
 */
#include "guide.h"

#include <algorithm>

#include "json_path.h"
#include "records.h"
#include "text_util.h"

namespace kb {
namespace {

// A missing or non-array list yields the static empty array, so the callers can take sizes and
// index without further checks; being static, the returned reference stays valid after the call.
const Json& list_or_empty(const Json& step, const char* key) {
  static const Json empty = Json::array();
  return step.contains(key) && step[key].is_array() ? step[key] : empty;
}

// `objs` holds the entries of items, items_en and items_pt in that order, so index 0 is the
// Spanish entry that other code compares against.
void check_per_language_item(Context& ctx, const Json* objs[3], const std::string& step_path,
                             std::size_t j, const std::string& ip) {
  const char* lists[] = {"items", "items_en", "items_pt"};
  for (int l = 0; l < 3; ++l)
    check_record(ctx.report, *objs[l], guide_item_plain_shape(),
                 index_path(member_path(step_path, lists[l]), j));
  // A missing or non-array "sub" counts as 0, so items that carry no sub-items in any language
  // pass the count check.
  const auto sub_size = [](const Json* o) {
    return o->contains("sub") && (*o)["sub"].is_array() ? (*o)["sub"].size() : 0;
  };
  ctx.report.expect(
      sub_size(objs[1]) == sub_size(objs[0]) && sub_size(objs[2]) == sub_size(objs[0]), ip,
      "as many sub-items in every language");
}

void check_item(Context& ctx, const Json* objs[3], bool per_language_allowed,
                const std::string& owner, const std::string& step_path, std::size_t j) {
  Report& report = ctx.report;
  const Json& es = *objs[0];
  const std::string ip = index_path(member_path(step_path, "items"), j);
  // Three texts need no further check; a text mixed with an object falls through to the next
  // expectation and is reported.
  if (es.is_string() && objs[1]->is_string() && objs[2]->is_string()) return;
  if (!report.expect(es.is_object() && objs[1]->is_object() && objs[2]->is_object(), ip,
                     "a text in items, items_en and items_pt alike, or an object in all three"))
    return;
  // "texto_en" or "sub_en" in the items entry marks the trilingual form; the other two lists must
  // then hold a deeply equal copy of that same object.
  if (es.contains("texto_en") || es.contains("sub_en")) {
    check_record(report, es, guide_item_shape(), ip);
    report.expect(*objs[1] == es && *objs[2] == es, ip,
                  "the same trilingual object in items, items_en and items_pt");
    // rfind from position 0 is a prefix test, so only owners named "family ..." are tallied; the
    // set keeps each family once however many items it has.
    if (owner.rfind("family ", 0) == 0) ctx.tallies.trilingual_guide_families.insert(owner);
    return;
  }
  if (report.expect(per_language_allowed, ip,
                    "the trilingual object form (texto, texto_en, texto_pt, sub, sub_en, sub_pt); "
                    "per-language objects belong to " +
                        join(ctx.inv["per_language_guide_family"])))
    check_per_language_item(ctx, objs, step_path, j, ip);
}

}  // namespace

void check_guide(Context& ctx, const Json& guide, const Json& titles, bool per_language_allowed,
                 const std::string& owner, const std::string& path) {
  Report& report = ctx.report;
  if (!report.expect(guide.is_array(), path, "an array of guide steps")) return;
  // A count mismatch is reported but every step is still checked; titles are compared only for
  // indexes the inventory has.
  report.expect(guide.size() == titles.size(), path,
                std::to_string(titles.size()) + " steps, found " + std::to_string(guide.size()));
  for (std::size_t i = 0; i < guide.size(); ++i) {
    const Json& step = guide[i];
    const std::string p = index_path(path, i);
    check_record(report, step, guide_step_shape(), p);
    ++ctx.tallies.guide_steps;
    // A non-object step was already reported by check_record and has no items to read.
    if (!step.is_object()) continue;
    if (i < titles.size()) check_field(report, step, "titulo", titles[i], p);
    const Json& es = list_or_empty(step, "items");
    const Json& en = list_or_empty(step, "items_en");
    const Json& pt = list_or_empty(step, "items_pt");
    report.expect(es.size() >= 2 && es.size() <= 7, member_path(p, "items"),
                  "2 to 7 items, found " + std::to_string(es.size()));
    // Only indexes present in all three lists are paired; with sizes 4, 3 and 4, items 0 to 2 are
    // compared and the fourth Spanish and Portuguese items are not.
    const std::size_t n = std::min({es.size(), en.size(), pt.size()});
    for (std::size_t j = 0; j < n; ++j) {
      const Json* objs[3] = {&es[j], &en[j], &pt[j]};
      check_item(ctx, objs, per_language_allowed, owner, p, j);
    }
  }
}

}  // namespace kb
