// kb_checker: validates the knowledge base against its format and the shipped
// inventory; a breach fails the build.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "document.h"

namespace {

// The help text, printed to stdout on -h or --help and to stderr after a usage error.
constexpr std::string_view kUsage =
    R"(usage: kb_checker [--allow-pending] [--terminology FILE [--strings FILE]]
                  [--inventory FILE] <knowledge-base.json> <images-dir>

Checks a knowledge-base document: its form (two-space pretty print with
non-ASCII characters as they are, unique member names), its format (types,
required members, references between technologies, models, families and
media, row keys unique per table and stored as strings, translations present
with lists of equal length, plain one-line texts without "<", blanks at
either end or empty strings) and the shipped inventory held in this tool
(ids and keys in stored order, counts per family and table, the rows that
must stand exactly, picture sizes and alpha read from the WebP files that
the picture fields name under <images-dir>, guide step titles, installer
notes per owner), then, once every family carries its tables, the severity
and service totals: per table the rows, the rows of each level and those
with service, and over every table the rows of each level, CRITICO rows
without service and WARN and GRAVE rows with service.

Picture fields may hold "images/<name>.webp" (read from <images-dir>) or a
"data:image/webp;base64," URI (decoded in place).

Every breach is printed as "BREACH <json path>: expected <what>"; the last
line counts what was checked.

  --allow-pending  a family (or model guide) with none of its content yet is
                   reported as PENDING instead of as a breach
  --terminology F  refuse, in the texts of each language, the variants that
                   the terminology file F lists (texts it names as exempt
                   aside)
  --strings F      also check the interface strings F (key -> es/en/pt)
  --inventory F    check against the inventory F instead of the shipped one
                   held in this tool (a catalogue grown by scripts/kb-scale
                   brings its own)
  -h, --help       show this text

Exit status: 0 no breach, 1 breaches, 2 usage or unreadable input.
)";

// Returns false with a message on stderr both when the file cannot be opened and when parsing
// throws; the caller turns either into exit status 2.
bool read_json(const std::string& path, kb::Json& out) {
  std::ifstream in(path, std::ios::binary);
  try {
    if (in) {
      // Parsing consumes the whole stream; only a successful parse overwrites `out`.
      out = kb::Json::parse(in);
      return true;
    }
  } catch (const kb::Json::exception& e) {  // syntax, or a number too large for a double
    std::cerr << "kb_checker: " << path << " is not valid JSON: " << e.what() << "\n";
    return false;
  }
  std::cerr << "kb_checker: cannot read " << path << "\n";
  return false;
}

}  // namespace

// Arguments are read left to right, so an unreadable option file or an unknown option before -h
// ends the run with 2 before help is reached. A repeated --terminology, --strings or --inventory
// keeps the last file.
int main(int argc, char** argv) {
  kb::Options options;
  kb::Json terminology;
  kb::Json strings;
  kb::Json inventory;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--allow-pending") {
      options.allow_pending = true;
    } else if ((arg == "--terminology" || arg == "--strings" || arg == "--inventory") &&
               i + 1 < argc) {
      auto& slot = arg == "--terminology" ? terminology : arg == "--strings" ? strings : inventory;
      if (!read_json(argv[++i], slot)) return 2;
    } else if (!arg.empty() && arg[0] == '-') {
      std::cerr << "kb_checker: unknown option " << arg << "\n" << kUsage;
      return 2;
    } else {
      positional.emplace_back(arg);
    }
  }
  // Exactly two positionals are required: the document first, then the images directory.
  if (positional.size() != 2) {
    std::cerr << kUsage;
    return 2;
  }
  options.images_dir = positional[1];
  // A file holding just `null` counts as not given. The pointers refer to locals of main, which
  // outlive the check_document call.
  if (!terminology.is_null()) options.terminology = &terminology;
  if (!strings.is_null()) options.strings = &strings;

  // Binary mode keeps the bytes unchanged, since the document's form (two-space pretty print,
  // non-ASCII as it is) is judged on the exact text.
  std::ifstream in(positional[0], std::ios::binary);
  if (!in) {
    std::cerr << "kb_checker: cannot read " << positional[0] << "\n";
    return 2;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Without --inventory the inventory compiled into the tool is used.
  return kb::check_document(text, inventory.is_null() ? kb::embedded_inventory() : inventory,
                            options, std::cout);
}
