// kb_checker: validates the knowledge base against its format and the shipped
// inventory; a breach fails the build.
#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "checker.h"

namespace kb {
extern const unsigned char kInventory[];
extern const std::size_t kInventorySize;
}  // namespace kb

namespace {

constexpr std::string_view kUsage =
    R"(usage: kb_checker [--allow-pending] <knowledge-base.json> <images-dir>

Checks a knowledge-base document: its form (two-space pretty print with
non-ASCII characters as they are, unique member names), its format (types,
required members, references between technologies, models, families and
media, row keys unique per table and stored as strings, translations present
with lists of equal length, plain one-line texts without "<", blanks at
either end or empty strings) and the shipped inventory held in this tool
(ids and keys in stored order, counts per family and table, the rows that
must stand exactly, picture sizes and alpha read from the WebP files that
the picture fields name under <images-dir>, guide step titles, installer
notes per owner), then the severity and service budgets per content group
and the totals once every family carries its tables.

Picture fields may hold "images/<name>.webp" (read from <images-dir>) or a
"data:image/webp;base64," URI (decoded in place).

Every breach is printed as "BREACH <json path>: expected <what>"; the last
line counts what was checked.

  --allow-pending  a family (or model guide) with none of its content yet is
                   reported as PENDING instead of as a breach
  -h, --help       show this text

Exit status: 0 no breach, 1 breaches, 2 usage or unreadable input.
)";

// Duplicate member names would silently lose data in any JSON reader.
struct DuplicateFinder {
  std::vector<std::set<std::string>> open;
  std::vector<std::string> duplicates;

  bool operator()(int depth, nlohmann::ordered_json::parse_event_t event,
                  nlohmann::ordered_json& value) {
    using E = nlohmann::ordered_json::parse_event_t;
    (void)depth;
    if (event == E::object_start) open.emplace_back();
    if (event == E::object_end && !open.empty()) open.pop_back();
    if (event == E::key && !open.empty() && !open.back().insert(value.get<std::string>()).second)
      duplicates.push_back(value.get<std::string>());
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  kb::Options options;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--allow-pending") {
      options.allow_pending = true;
    } else if (!arg.empty() && arg[0] == '-') {
      std::cerr << "kb_checker: unknown option " << arg << "\n" << kUsage;
      return 2;
    } else {
      positional.emplace_back(arg);
    }
  }
  if (positional.size() != 2) {
    std::cerr << kUsage;
    return 2;
  }
  options.images_dir = positional[1];

  std::ifstream in(positional[0], std::ios::binary);
  if (!in) {
    std::cerr << "kb_checker: cannot read " << positional[0] << "\n";
    return 2;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

  kb::Report report(std::cout);
  DuplicateFinder finder;
  kb::Json doc;
  try {
    doc = kb::Json::parse(text, std::ref(finder));
  } catch (const nlohmann::ordered_json::parse_error& e) {
    report.breach("$", std::string("valid JSON (") + e.what() + ")");
    std::cout << report.summary() << "\n";
    return 1;
  }
  for (const auto& key : finder.duplicates)
    report.breach("$", "member names unique in each object; \"" + key + "\" repeats");
  // The shipped form, so that diffs stay readable and the page carries the text as written.
  // Blank lines around the document (as the page's data element has them) do not count.
  const std::string canonical = doc.dump(2);
  const auto first = text.find_first_not_of(" \t\r\n");
  const auto last = text.find_last_not_of(" \t\r\n");
  const std::string_view body = first == std::string::npos
                                    ? std::string_view()
                                    : std::string_view(text).substr(first, last - first + 1);
  if (body != canonical) {
    std::size_t line =
        1 + static_cast<std::size_t>(std::count(
                text.begin(),
                text.begin() + static_cast<std::ptrdiff_t>(first == std::string::npos ? 0 : first),
                '\n'));
    std::size_t at = 0;
    while (at < body.size() && at < canonical.size() && body[at] == canonical[at])
      line += body[at++] == '\n';
    report.breach("$", "two-space pretty print with non-ASCII characters as they are; line " +
                           std::to_string(line) + " differs");
  }
  if (text.find("</script") != std::string::npos)
    report.breach("$", "no \"</script\" anywhere in the text");

  const auto inventory = kb::Json::parse(kb::kInventory, kb::kInventory + kb::kInventorySize);
  kb::Checker(doc, inventory, options, report).run();
  std::cout << report.summary() << "\n";
  return report.breaches() == 0 ? 0 : 1;
}
