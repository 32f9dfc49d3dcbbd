// Joins the page's source pieces into index.html, as the manifest lists them: styles, the
// knowledge base's catalogue and the UI strings as data elements, and the page script (the bundle
// of the page's modules). Beside it go the files the document refers to: the fonts, the
// knowledge-base pictures and the script with the fault families' content.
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

// A file served beside the page: a font as /fonts/<name>, a picture as /images/<name>.
struct PageFile {
  std::string name;
  std::string bytes;
};

struct AssembledPage {
  std::string html;
  std::vector<PageFile> fonts;
  std::vector<PageFile> pictures;  // every "images/<name>.webp" the knowledge base names, once
  std::string families_script;     // served as /families.js
  std::vector<std::filesystem::path> inputs;  // every file read, for the build's dependency list
};

// Parses the manifest text: one "kind path" a line; blank lines and lines starting with "#" are
// skipped. Throws build_tools::BuildError for an unknown kind, a piece given twice or never (fonts
// may be absent), or two fonts with the same file name.
std::vector<ManifestEntry> parse_manifest(std::string_view text);

// Every JSON string of the knowledge base that is exactly "images/<name>.webp" names a picture,
// read from the first of images_dirs that has it. Each picture once, in order of first mention.
std::vector<PageFile> collect_pictures(std::string_view json,
                                       const std::vector<std::filesystem::path>& images_dirs,
                                       std::vector<std::filesystem::path>& inputs);

// Every url('/fonts/<name>') of the style sheets must name a listed font and every listed font
// must be named by one; throws build_tools::BuildError otherwise.
void check_font_references(std::string_view styles, const std::vector<PageFile>& fonts);

// script_path is the page script to inline (the bundler's output). With data_override, that file
// stands in for the manifest's knowledge base (a test's fixture, a larger catalogue); its pictures
// are read from the images folder beside it, else from the one beside the manifest's.
AssembledPage assemble_page(const std::filesystem::path& source_dir,
                            const std::filesystem::path& manifest_path,
                            const std::filesystem::path& script_path,
                            const std::filesystem::path& data_override = {});

}  // namespace page_assembler
