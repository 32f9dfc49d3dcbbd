/*
 * Builds the page and its side files from a manifest of source files. assemble_page parses the
 * manifest, reads the style sheets and fonts, and checks that the fonts and the sheets' font
 * references match. It then reads the skeleton, the knowledge base and the string table, collects
 * the pictures the knowledge base names, and moves the families into their own script. Last, it
 * fills the skeleton's markers. Every file read is appended to page.inputs for the depfile, and
 * failures throw BuildError.
 */
#include "page_assembler.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <set>
#include <sstream>

#include "build_io.h"
#include "kb_parts.h"
#include "script_element.h"

namespace page_assembler {
namespace {

using build_tools::BuildError;
namespace fs = std::filesystem;

// Kinds here must appear exactly once, and list kinds at least once; font may appear any number of
// times, none included.
constexpr std::array<std::string_view, 5> kSingleKinds = {"skeleton", "favicon", "logo", "data",
                                                          "strings"};
constexpr std::array<std::string_view, 1> kListKinds = {"style"};
constexpr std::string_view kFontKind = "font";
constexpr std::string_view kFontPath = "/fonts/";

// A picture name is one file name with no folder part: not empty, not starting with a dot, and
// made only of letters, digits, '-', '_' and '.'.
bool is_picture_name(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
  });
}

// Text placed as it is in the inline script must not end the element early or hide its end.
void reject_script_end(std::string_view text, const fs::path& file) {
  if (const auto found = build_tools::find_script_element_break(text))
    throw BuildError(file.string() + " contains \"" + std::string(found->sequence) +
                     "\" (in some case), which would break its script element");
}

struct Marker {
  std::string_view text;
  std::string replacement;
};

std::string substitute_markers(std::string_view skeleton, std::vector<Marker>& markers,
                               const fs::path& skeleton_path) {
  // A marker may appear several times, but each one must appear at least once.
  std::vector<int> uses(markers.size(), 0);
  std::string out;
  out.reserve(skeleton.size());
  std::size_t pos = 0;
  while (pos < skeleton.size()) {
    std::size_t best = std::string_view::npos;
    std::size_t which = 0;
    // At each position the earliest marker wins, and on a tie the one listed first, since only a
    // strictly smaller position replaces best. Replacement text is never searched again, because
    // pos moves on through the skeleton.
    for (std::size_t m = 0; m < markers.size(); ++m) {
      const std::size_t at = skeleton.find(markers[m].text, pos);
      if (at < best) best = at, which = m;
    }
    if (best == std::string_view::npos) {
      out.append(skeleton.substr(pos));
      break;
    }
    out.append(skeleton.substr(pos, best - pos));
    out.append(markers[which].replacement);
    ++uses[which];
    pos = best + markers[which].text.size();
  }
  for (std::size_t m = 0; m < markers.size(); ++m)
    if (uses[m] == 0)
      throw BuildError(skeleton_path.string() + " has no marker " + std::string(markers[m].text));
  return out;
}

// The file is recorded as an input before it is read.
std::string data_uri(std::string_view mime, const fs::path& file, std::string_view what,
                     std::vector<fs::path>& inputs) {
  inputs.push_back(file);
  return "data:" + std::string(mime) + ";base64," +
         build_tools::base64(build_tools::read_file(file, what));
}

}  // namespace

std::vector<ManifestEntry> parse_manifest(std::string_view text) {
  std::vector<ManifestEntry> entries;
  std::map<std::string, int, std::less<>> counts;
  std::istringstream lines{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    // Lines are numbered from 1 for messages, and the trailing \r is dropped so CRLF files parse
    // the same.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string kind, source, extra;
    // Blank lines and lines whose first word starts with # are skipped; any other line must hold
    // exactly a kind and a path.
    if (!(words >> kind) || kind.front() == '#') continue;
    const auto where = "page manifest line " + std::to_string(number) + ": ";
    if (!(words >> source)) throw BuildError(where + "\"" + kind + "\" has no path");
    if (words >> extra) throw BuildError(where + "unexpected \"" + extra + "\"");
    const bool single =
        std::find(kSingleKinds.begin(), kSingleKinds.end(), kind) != kSingleKinds.end();
    const bool list = std::find(kListKinds.begin(), kListKinds.end(), kind) != kListKinds.end();
    if (!single && !list && kind != kFontKind)
      throw BuildError(where + "unknown kind \"" + kind + "\"");
    if (single && counts[kind] > 0) throw BuildError(where + "second \"" + kind + "\" entry");
    if (kind == kFontKind) {
      const std::string name = fs::path(source).filename().string();
      // Fonts are keyed by file name, under a "font " prefix kept apart from the kinds. Two paths
      // ending in the same name would collide when written into one folder by name.
      if (counts["font " + name]++ > 0) throw BuildError(where + "second font named " + name);
    }
    ++counts[kind];
    entries.push_back({kind, source});
  }
  // Once all lines are read, every single and list kind must have appeared.
  for (auto kind : kSingleKinds)
    if (counts.find(kind) == counts.end())
      throw BuildError("page manifest has no \"" + std::string(kind) + "\" entry");
  for (auto kind : kListKinds)
    if (counts.find(kind) == counts.end())
      throw BuildError("page manifest has no \"" + std::string(kind) + "\" entry");
  return entries;
}

std::vector<PageFile> collect_pictures(std::string_view json,
                                       const std::vector<fs::path>& images_dirs,
                                       std::vector<fs::path>& inputs) {
  constexpr std::string_view kPrefix = "images/";
  constexpr std::string_view kSuffix = ".webp";
  std::vector<PageFile> pictures;
  std::set<std::string, std::less<>> seen;
  std::size_t pos = 0;
  // Scans every string in the text, keys and values alike, and keeps those of the form
  // images/NAME.webp, each name once: "images/pump-1.webp" yields pump-1.webp.
  while (true) {
    const std::size_t open = json.find('"', pos);
    if (open == std::string_view::npos) break;
    pos = string_end(json, open);
    // The string without its quotes and with escapes left as written, so an escaped name fails
    // is_picture_name.
    const std::string_view content = json.substr(open + 1, pos - open - 2);
    const bool picture = content.size() > kPrefix.size() + kSuffix.size() &&
                         content.substr(0, kPrefix.size()) == kPrefix &&
                         content.substr(content.size() - kSuffix.size()) == kSuffix &&
                         is_picture_name(content.substr(kPrefix.size()));
    if (!picture || seen.count(content.substr(kPrefix.size()))) continue;
    const std::string name(content.substr(kPrefix.size()));
    seen.insert(name);
    // The first folder that has the file; a fixture may bring its own pictures or use the shipped.
    fs::path file = images_dirs.front() / name;
    for (const auto& dir : images_dirs)
      if (fs::exists(dir / name)) {
        file = dir / name;
        break;
      }
    inputs.push_back(file);
    pictures.push_back({name, build_tools::read_file(file, "knowledge-base picture")});
  }
  return pictures;
}

// Each url( whose target, after blanks and quotes, starts with /fonts/ must name a listed font,
// and each listed font must be named at least once. For url('/fonts/a.woff2') the name is a.woff2;
// other urls are ignored.
void check_font_references(std::string_view styles, const std::vector<PageFile>& fonts) {
  std::map<std::string, int, std::less<>> uses;
  for (const auto& font : fonts) uses[font.name] = 0;
  for (std::size_t at = styles.find("url("); at != std::string_view::npos;
       at = styles.find("url(", at + 4)) {
    std::size_t start = at + 4;
    while (start < styles.size() &&
           (styles[start] == ' ' || styles[start] == '\'' || styles[start] == '"'))
      ++start;
    if (styles.substr(start, kFontPath.size()) != kFontPath) continue;
    const std::size_t end = styles.find_first_of("'\") ", start);
    const std::string name(styles.substr(start + kFontPath.size(), end - start - kFontPath.size()));
    const auto it = uses.find(name);
    if (it == uses.end())
      throw BuildError("a style sheet names " + std::string(kFontPath) + name +
                       ", which the page manifest does not list as a font");
    ++it->second;
  }
  for (const auto& [name, count] : uses)
    if (count == 0) throw BuildError("font " + name + " is listed but no style sheet uses it");
}

AssembledPage assemble_page(const fs::path& source_dir, const fs::path& manifest_path,
                            const fs::path& script_path, const fs::path& data_override) {
  AssembledPage page;
  page.inputs.push_back(manifest_path);
  const auto entries = parse_manifest(build_tools::read_file(manifest_path, "page manifest"));

  std::map<std::string, fs::path, std::less<>> single;
  std::string styles;
  std::vector<std::string> style_texts;
  // Style sheets and fonts are read in manifest order; single kinds keep only their path, to be
  // read below.
  for (const auto& entry : entries) {
    const fs::path file = source_dir / entry.source;
    if (entry.kind == "style") {
      page.inputs.push_back(file);
      style_texts.push_back(build_tools::read_file(file, "style sheet"));
    } else if (entry.kind == kFontKind) {
      page.inputs.push_back(file);
      page.fonts.push_back({file.filename().string(), build_tools::read_file(file, "font")});
    } else {
      single[entry.kind] = file;
    }
  }
  // Style sheets are joined with newlines so that check_font_references and the styles marker see
  // one text.
  for (std::size_t i = 0; i < style_texts.size(); ++i) {
    if (i > 0) styles += '\n';
    styles += style_texts[i];
  }
  check_font_references(styles, page.fonts);

  const fs::path& skeleton_path = single.at("skeleton");
  page.inputs.push_back(skeleton_path);
  const std::string skeleton = build_tools::read_file(skeleton_path, "page skeleton");

  const fs::path& listed_data = single.at("data");
  // --data replaces the listed knowledge base, and pictures are looked for first beside that file,
  // then beside the listed one.
  const fs::path& data_path = data_override.empty() ? listed_data : data_override;
  page.inputs.push_back(data_path);
  const std::string kb_text = build_tools::read_file(data_path, "knowledge base");
  // Pictures are collected from the whole text before the split, so names inside the families
  // count too.
  page.pictures = collect_pictures(
      kb_text, {data_path.parent_path() / "images", listed_data.parent_path() / "images"},
      page.inputs);
  KnowledgeBaseParts parts = split_families(kb_text);
  // The catalogue goes into the page document, and the families go into the separate script.
  std::string data = build_tools::escape_for_data_element(parts.catalogue);
  page.families_script = families_script(parts.families);

  const fs::path& strings_path = single.at("strings");
  page.inputs.push_back(strings_path);
  const std::string strings_text = build_tools::read_file(strings_path, "UI string table");
  // Escaped like the knowledge base, and still refused: a UI string that would break a script
  // element is a mistake in the table, whatever the escaping saves.
  reject_script_end(strings_text, strings_path);
  std::string strings = build_tools::escape_for_data_element(strings_text);

  page.inputs.push_back(script_path);
  std::string script = build_tools::read_file(script_path, "page script");
  // The script is placed as it is, so any sequence that would break its element is refused.
  reject_script_end(script, script_path);

  // The favicon and logo become data URIs; the other markers are comments, so the skeleton stays
  // valid before it is filled.
  std::vector<Marker> markers;
  markers.push_back(
      {"{{favicon}}", data_uri("image/x-icon", single.at("favicon"), "favicon", page.inputs)});
  markers.push_back({"{{logo}}", data_uri("image/png", single.at("logo"), "logo", page.inputs)});
  markers.push_back({"/*{{styles}}*/", std::move(styles)});
  markers.push_back({"/*{{data}}*/", std::move(data)});
  markers.push_back({"/*{{strings}}*/", std::move(strings)});
  markers.push_back({"/*{{script}}*/", std::move(script)});
  page.html = substitute_markers(skeleton, markers, skeleton_path);
  return page;
}

}  // namespace page_assembler
