/*
 * Turns raw text into a report and an exit code. Nesting depth is checked before parsing, the
 * parse collects duplicate member names, and the text is then compared with the canonical pretty
 * print and scanned for script-element breaks. Only after that do the document checks run. Each
 * early failure prints the summary and returns at once.
 */
#include "document.h"

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "checker.h"
#include "inventory_blob.h"
#include "nesting.h"
#include "script_element.h"

namespace kb {

namespace {

// Duplicate member names would silently lose data in any JSON reader.
struct DuplicateFinder {
  // A stack of member-name sets, one per object being parsed, so a name repeats only within the
  // same object.
  std::vector<std::set<std::string>> open;
  std::vector<std::string> duplicates;

  bool operator()(int /*depth*/, Json::parse_event_t event, Json& value) {
    using E = Json::parse_event_t;
    if (event == E::object_start) open.emplace_back();
    if (event == E::object_end && !open.empty()) open.pop_back();
    if (event == E::key && !open.empty() && !open.back().insert(value.get<std::string>()).second)
      duplicates.push_back(value.get<std::string>());
    // Returning true keeps every parsed value.
    return true;
  }
};

// One-based line number, found by counting the newlines before offset.
std::size_t line_of(std::string_view text, std::size_t offset) {
  return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + offset, '\n'));
}

// The shipped form, so that diffs stay readable and the page carries the text as written.
// Blank lines around the document (as the page's data element has them) do not count.
void check_shipped_form(std::string_view text, const Json& doc, Report& report) {
  // dump(2) keeps non-ASCII characters as they are, which is what the shipped form expects.
  const std::string canonical = doc.dump(2);
  const auto first = text.find_first_not_of(" \t\r\n");
  const auto last = text.find_last_not_of(" \t\r\n");
  const std::string_view body =
      first == std::string::npos ? std::string_view() : text.substr(first, last - first + 1);
  if (body == canonical) return;
  // Starts at the line of the body's first character and adds each newline in the shared prefix.
  // Example: a body that matches through two newlines before differing reports the start line plus
  // two.
  std::size_t line = line_of(text, first == std::string::npos ? 0 : first);
  std::size_t at = 0;
  while (at < body.size() && at < canonical.size() && body[at] == canonical[at])
    line += body[at++] == '\n';
  report.breach("$", "two-space pretty print with non-ASCII characters as they are; line " +
                         std::to_string(line) + " differs");
}

int finish(const Report& report, std::ostream& out) {
  out << report.summary() << "\n";
  // Exit code 1 whenever at least one breach was recorded.
  return report.breaches() == 0 ? 0 : 1;
}

}  // namespace

// Parsed once, on the first call, and shared after that.
const Json& embedded_inventory() {
  static const Json inventory = Json::parse(inventory_json());
  return inventory;
}

int check_document(std::string_view text, const Json& inventory, const Options& options,
                   std::ostream& out) {
  Report report(out);
  // Checked before parsing, so over-deep input never reaches the parser.
  if (const auto at = find_excess_nesting(text, kMaxNesting)) {
    report.breach("$", "at most " + std::to_string(kMaxNesting) + " levels of nesting; line " +
                           std::to_string(line_of(text, *at)) + " opens one more");
    return finish(report, out);
  }
  DuplicateFinder finder;
  Json doc;
  try {
    doc = Json::parse(text, std::ref(finder));
  } catch (const Json::exception& e) {
    // A syntax error, or a number too large for a double (thrown as out_of_range).
    report.breach("$", std::string("valid JSON (") + e.what() + ")");
    return finish(report, out);
  }
  // Every repeat beyond the first is reported separately.
  for (const auto& key : finder.duplicates)
    report.breach("$", "member names unique in each object; \"" + key + "\" repeats");
  check_shipped_form(text, doc, report);
  if (const auto found = build_tools::find_script_element_break(text))
    report.breach("$", "no \"" + std::string(found->sequence) +
                           "\" (in any case) anywhere in the text; line " +
                           std::to_string(line_of(text, found->offset)) + " has one");
  // The content checks run even after duplicate-name, form or script breaches.
  run_checks(doc, inventory, options, report);
  return finish(report, out);
}

}  // namespace kb
