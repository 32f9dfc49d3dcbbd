// Any bytes given to the knowledge-base checker as its document: the nesting guard, the JSON
// reader and every check's walk must report breaches, never crash or recurse without bound.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string_view>

#include "document.h"

namespace {

// Breach lines are not what is under test; formatting them still is, so they go nowhere.
class NullBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static NullBuffer buffer;
  static std::ostream out(&buffer);
  kb::Options options;
  options.images_dir = "/nonexistent";
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kb::check_document(text, kb::embedded_inventory(), options, out);
  return 0;
}
