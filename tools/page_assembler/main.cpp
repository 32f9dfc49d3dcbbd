// page_assembler --source DIR --manifest FILE --out FILE [--depfile FILE]
// Writes the assembled index.html and, with --depfile, a make-style list of every file it read.
#include <iostream>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
  std::string source, manifest, out, depfile;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--source") source = argv[i + 1];
    else if (flag == "--manifest") manifest = argv[i + 1];
    else if (flag == "--out") out = argv[i + 1];
    else if (flag == "--depfile") depfile = argv[i + 1];
  }
  if (source.empty() || manifest.empty() || out.empty()) {
    std::cerr << "usage: page_assembler --source DIR --manifest FILE --out FILE [--depfile FILE]\n";
    return 2;
  }
  try {
    const auto page = page_assembler::assemble_page(source, manifest);
    build_tools::write_file(out, page.html);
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
