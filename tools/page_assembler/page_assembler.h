// Joins the page's source pieces into the one self-contained index.html, as the manifest lists
// them: styles, knowledge base (pictures inlined as WebP data URIs) and UI strings as data
// elements, and the page script (the bundle of the page's modules).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace page_assembler {

struct ManifestEntry {
  std::string kind;              // skeleton, favicon, logo, data, strings, font or style
  std::filesystem::path source;  // relative to the source folder
};

// A font served beside the page as /fonts/<name>.
struct PageFont {
  std::string name;
  std::string bytes;
};

struct AssembledPage {
  std::string html;
  std::vector<PageFont> fonts;
  std::vector<std::filesystem::path> inputs;  // every file read, for the build's dependency list
};

// Parses the manifest text: one "kind path" a line; blank lines and lines starting with "#" are
// skipped. Throws build_tools::BuildError for an unknown kind, a piece given twice or never (fonts
// may be absent), or two fonts with the same file name.
std::vector<ManifestEntry> parse_manifest(std::string_view text);

// Replaces every JSON string that is exactly "images/<name>.webp" by a WebP data URI of
// <images_dir>/<name>.webp and keeps all other text byte for byte.
std::string inline_pictures(std::string_view json, const std::filesystem::path& images_dir,
                            std::vector<std::filesystem::path>& inputs);

// Every url('/fonts/<name>') of the style sheets must name a listed font and every listed font
// must be named by one; throws build_tools::BuildError otherwise.
void check_font_references(std::string_view styles, const std::vector<PageFont>& fonts);

// script_path is the page script to inline (the bundler's output). With data_override, that file
// stands in for the manifest's knowledge base (a test's fixture); its "images/..." strings are
// still read from the images folder beside the manifest's one.
AssembledPage assemble_page(const std::filesystem::path& source_dir,
                            const std::filesystem::path& manifest_path,
                            const std::filesystem::path& script_path,
                            const std::filesystem::path& data_override = {});

}  // namespace page_assembler
