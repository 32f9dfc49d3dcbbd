// capability_resolver SETS_JSON OUT_CPP CAPABILITY_JSON...
#include <iostream>

#include "build_io.h"
#include "capability_resolver.h"

int main(int argc, char** argv) {
  // The sets file, the output path and at least one capability file are required; too few
  // arguments return 2.
  if (argc < 4) {
    std::cerr << "usage: capability_resolver SETS_JSON OUT_CPP CAPABILITY_JSON...\n";
    return 2;
  }
  try {
    std::vector<std::string> capabilities;
    // Every capability file is read before resolving, so a missing one stops the run before any
    // output is written.
    for (int i = 3; i < argc; ++i)
      capabilities.push_back(build_tools::read_file(argv[i], "capability file"));
    const auto grants = capability_resolver::resolve(
        build_tools::read_file(argv[1], "permission set file"), capabilities);
    build_tools::write_file(argv[2], capability_resolver::table_source(grants));
  } catch (const std::exception& error) {
    std::cerr << "capability_resolver: error: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
