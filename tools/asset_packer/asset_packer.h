// Compresses each page file as one Brotli stream (quality 11, 22-bit window) and writes the
// read-only asset table that the host compiles in.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace asset_packer {

struct PackedAsset {
  std::string key;  // "/index.html", "/fonts/<file>"
  std::string compressed;
  std::size_t served_size = 0;
  std::vector<std::string> script_hashes;  // HTML documents only: see inline_code.h
  std::vector<std::string> handler_hashes;
};

std::string brotli_compress(const std::string& bytes);
// Reads and compresses every file of `root`, keyed by its path below it with a leading "/".
std::vector<PackedAsset> pack_folder(const std::filesystem::path& root);
// C++ source defining sai::embedded_asset_table() over the packed entries, sorted by key.
std::string table_source(const std::vector<PackedAsset>& assets);
std::string size_report(const std::vector<PackedAsset>& assets);

}  // namespace asset_packer
