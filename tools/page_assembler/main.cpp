// page_assembler --source DIR --manifest FILE --script FILE --out FILE [--fonts-out DIR]
//                [--data FILE] [--depfile FILE]
// Writes the assembled index.html with FILE (the bundled page modules) as its script, and beside
// it families.js and images/ (the knowledge base's fault families and pictures, which the document
// loads); with --fonts-out the manifest's fonts (and nothing else) into DIR, with --data another
// knowledge base in place of the manifest's (the page tests' fixtures), and with --depfile a
// make-style list of every file it read.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "build_io.h"
#include "page_assembler.h"

namespace {

std::string escape_dep(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

// The folder holds the files given and nothing else: one dropped from the knowledge base or the
// manifest must not stay and be packed.
void write_folder(const std::filesystem::path& dir,
                  const std::vector<page_assembler::PageFile>& files) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (const auto& file : files) build_tools::write_file(dir / file.name, file.bytes);
}

}  // namespace

int main(int argc, char** argv) {
  std::string source, manifest, script, out, fonts_out, data, depfile;
  for (int i = 1; i < argc; i += 2) {
    const std::string flag = argv[i];
    if (i + 1 == argc) {
      std::cerr << "page_assembler: " << flag << " needs a value\n";
      return 2;
    }
    if (flag == "--source")
      source = argv[i + 1];
    else if (flag == "--manifest")
      manifest = argv[i + 1];
    else if (flag == "--script")
      script = argv[i + 1];
    else if (flag == "--out")
      out = argv[i + 1];
    else if (flag == "--fonts-out")
      fonts_out = argv[i + 1];
    else if (flag == "--data")
      data = argv[i + 1];
    else if (flag == "--depfile")
      depfile = argv[i + 1];
    else {
      std::cerr << "page_assembler: unknown option " << flag << "\n";
      return 2;
    }
  }
  if (source.empty() || manifest.empty() || script.empty() || out.empty()) {
    std::cerr << "usage: page_assembler --source DIR --manifest FILE --script FILE --out FILE "
                 "[--fonts-out DIR] [--data FILE] [--depfile FILE]\n";
    return 2;
  }
  try {
    const auto page = page_assembler::assemble_page(source, manifest, script, data);
    build_tools::write_file(out, page.html);
    const std::filesystem::path folder = std::filesystem::path(out).parent_path();
    build_tools::write_file(folder / "families.js", page.families_script);
    write_folder(folder / "images", page.pictures);
    if (!fonts_out.empty()) write_folder(fonts_out, page.fonts);
    if (!depfile.empty()) {
      std::string deps = escape_dep(out) + ":";
      for (const auto& input : page.inputs) deps += " \\\n  " + escape_dep(input.string());
      build_tools::write_file(depfile, deps + "\n");
    }
  } catch (const std::exception& error) {
    std::cerr << "page_assembler: error: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
