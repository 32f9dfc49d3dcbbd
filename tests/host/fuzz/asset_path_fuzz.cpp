// Any request path: resolution always ends on an entry of the table (or nothing without an
// index), and serving never reads outside the table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "asset_packer.h"
#include "asset_store.h"

namespace {

// Four entries, among them "/index.html" and "/docs/index.html", for paths that end on an index;
// each content is brotli-compressed once and its entry points into that stream.
struct Table {
  std::vector<std::string> keys{"/about.html", "/docs/index.html", "/fonts/a.woff2", "/index.html"};
  std::vector<std::string> contents{"about", "docs", "wOF2", "<!doctype html>"};
  std::vector<std::string> streams;
  std::vector<sai::AssetEntry> entries;
  Table() {
    for (const auto& content : contents) streams.push_back(asset_packer::brotli_compress(content));
    // Entries are built only after every stream has been pushed, since a later push_back could
    // move the strings and leave the data() pointers dangling.
    for (std::size_t i = 0; i < keys.size(); ++i)
      entries.push_back({keys[i], reinterpret_cast<const unsigned char*>(streams[i].data()),
                         streams[i].size(), contents[i].size()});
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Static, so the table and store are built once for all inputs; the store is declared after the
  // table, whose entries it reads.
  static const Table table;
  static const sai::AssetStore store(table.entries);
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  const sai::AssetEntry* entry = store.resolve(path);
  // Every path must resolve; a null entry aborts so the fuzzer records the input.
  if (!entry) std::abort();
  auto served = store.serve(path);
  // Serving the same path must succeed with the resolved entry's key and its served_size, which
  // here is the uncompressed length.
  if (!served || served.value().key != entry->key ||
      served.value().bytes.size() != entry->served_size)
    std::abort();
  return 0;
}
