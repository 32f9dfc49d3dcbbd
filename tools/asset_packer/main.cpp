// asset_packer PAGE_DIR OUT_CPP OUT_SIZES
#include <iostream>

#include "asset_packer.h"
#include "build_io.h"

int main(int argc, char** argv) {
  // Exactly three arguments are required; a usage error returns 2, not the 1 of a build failure.
  if (argc != 4) {
    std::cerr << "usage: asset_packer PAGE_DIR OUT_CPP OUT_SIZES\n";
    return 2;
  }
  try {
    const auto assets = asset_packer::pack_folder(argv[1]);
    // The table source is written before the size report is built, so a later failure leaves it in
    // place.
    build_tools::write_file(argv[2], asset_packer::table_source(assets));
    build_tools::write_file(argv[3], asset_packer::size_report(assets));
  } catch (const std::exception& error) {
    std::cerr << "asset_packer: error: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
