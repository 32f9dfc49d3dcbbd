// Serving the embedded page: path resolution with its index.html fallbacks, content types,
// decompression (and what a corrupt entry does), and the real table against the built page.
#include "asset_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "asset_packer.h"
#include "content_type.h"
#include "log.h"

namespace sai {
namespace {

// Owns the keys and compressed streams that the entries point into; the entries are usable only
// while this table lives and those two vectors do not grow.
struct OwnedTable {
  std::vector<std::string> keys;
  std::vector<std::string> streams;
  std::vector<AssetEntry> entries;
};

// Compressed exactly as the build compresses, sorted by key as the generated table is.
OwnedTable make_table(std::vector<std::pair<std::string, std::string>> files) {
  // Sorting first keeps files[i] aligned with keys[i] and streams[i] below, so each entry gets the
  // uncompressed size of its own content.
  std::sort(files.begin(), files.end());
  OwnedTable table;
  table.keys.reserve(files.size());
  table.streams.reserve(files.size());
  for (const auto& [key, content] : files) {
    table.keys.push_back(key);
    table.streams.push_back(asset_packer::brotli_compress(content));
  }
  // Entries are made only after keys and streams reach their final size, so no later push_back
  // moves the bytes they point to; each records key, stream, compressed length and the
  // uncompressed length as served size.
  for (std::size_t i = 0; i < files.size(); ++i)
    table.entries.push_back({table.keys[i],
                             reinterpret_cast<const unsigned char*>(table.streams[i].data()),
                             table.streams[i].size(), files[i].second.size()});
  return table;
}

std::string text_of(const std::vector<unsigned char>& bytes) {
  return {bytes.begin(), bytes.end()};
}

// Records debug-level log messages; the tests count the fallback steps of resolve by counting
// them, one message per step.
class AssetStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_log_sink([this](LogLevel level, std::string_view message) {
      if (level == LogLevel::kDebug) messages_.emplace_back(message);
    });
  }
  // Removes the sink so later logging cannot reach the vector of a destroyed fixture.
  void TearDown() override { set_log_sink(nullptr); }

  OwnedTable table_ = make_table({
      {"/index.html", "<!doctype html><title>home</title>"},
      {"/about.html", "about"},
      {"/docs/index.html", "docs"},
      {"/fonts/a.woff2", "wOF2font"},
      {"/blob", "\x89PNG\r\n\x1a\nrest"},
  });
  // Must stay after table_: members initialise in declaration order, and the store is built over
  // table_.entries.
  AssetStore store_{table_.entries};
  std::vector<std::string> messages_;
};

// As the cases trace it, a trailing slash is dropped, then the chain tries path, path + ".html",
// path + "/index.html" and last "/index.html": "/docs/" reaches "/docs/index.html" after 2 steps,
// while "/indx.html" runs all 3 to the root index.
TEST_F(AssetStoreTest, ResolvesPathsWithTheIndexFallbacks) {
  const struct {
    std::string path;
    std::string key;
    std::size_t fallbacks;
  } cases[] = {
      {"/", "/index.html", 2},  // "" then ".html", then "" + "/index.html" is the index
      {"", "/index.html", 2},
      {"/index.html", "/index.html", 0},
      {"/index.html/", "/index.html", 0},
      {"/indx.html", "/index.html", 3},  // misspelt name
      {"/a/b/missing.js", "/index.html", 3},
      {"/fonts/a.woff2", "/fonts/a.woff2", 0},
      {"/about", "/about.html", 1},
      {"/docs", "/docs/index.html", 2},
      {"/docs/", "/docs/index.html", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("path \"" + c.path + "\"");
    messages_.clear();
    const AssetEntry* entry = store_.resolve(c.path);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->key, c.key);
    EXPECT_EQ(messages_.size(), c.fallbacks);
  }
}

// Messages 0 and 2 are checked: the first step names "/nope" and "/nope.html", the last names
// "/nope/index.html" and the root index it falls back to.
TEST_F(AssetStoreTest, EachFallbackNamesTheMissingPathAndTheNextKey) {
  ASSERT_NE(store_.resolve("/nope"), nullptr);
  ASSERT_EQ(messages_.size(), 3u);
  EXPECT_NE(messages_[0].find("\"/nope\""), std::string::npos);
  EXPECT_NE(messages_[0].find("\"/nope.html\""), std::string::npos);
  EXPECT_NE(messages_[2].find("\"/nope/index.html\""), std::string::npos);
  EXPECT_NE(messages_[2].find("\"/index.html\""), std::string::npos);
}

TEST_F(AssetStoreTest, ServesDecompressedBytesWithTheirType) {
  auto served = store_.serve("/");
  ASSERT_TRUE(served) << served.error().message;
  EXPECT_EQ(served.value().key, "/index.html");
  EXPECT_EQ(served.value().content_type, "text/html");
  EXPECT_EQ(text_of(served.value().bytes), "<!doctype html><title>home</title>");

  auto font = store_.serve("/fonts/a.woff2");
  ASSERT_TRUE(font);
  EXPECT_EQ(font.value().content_type, "font/woff2");
  EXPECT_EQ(text_of(font.value().bytes), "wOF2font");
}

// With no "/index.html" the last fallback finds nothing, so resolve returns null and serve fails
// with the requested path in its message.
TEST(AssetStore, WithoutAnIndexAMissingPathFindsNothing) {
  const auto table = make_table({{"/a.css", "a{}"}});
  const AssetStore store(table.entries);
  EXPECT_EQ(store.resolve("/b.css"), nullptr);
  const auto served = store.serve("/b.css");
  ASSERT_FALSE(served);
  EXPECT_NE(served.error().message.find("/b.css"), std::string::npos);
}

// The good stream decodes to 5003 bytes (5000 'x' plus "end"); each case disagrees with that
// through its bytes, its compressed length or its recorded served size, and each must fail naming
// both the key and the word "corrupt".
TEST(AssetStore, CorruptEntriesAreAnErrorNotACrash) {
  const std::string good = asset_packer::brotli_compress(std::string(5000, 'x') + "end");
  const std::string garbage = "\xff\xfe not a brotli stream at all";
  const std::string truncated = good.substr(0, good.size() / 2);
  const auto bytes = [](const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
  };
  const AssetEntry cases[] = {
      {"/garbage.html", bytes(garbage), garbage.size(), 100},
      {"/truncated.html", bytes(truncated), truncated.size(), 5003},
      {"/longer-than-recorded.html", bytes(good), good.size(), 10},
      {"/shorter-than-recorded.html", bytes(good), good.size(), 9000},
      {"/empty.html", bytes(good), 0, 5003},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(std::string(entry.key));
    const auto result = decompress(entry);
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().message.find("corrupt"), std::string::npos);
    EXPECT_NE(result.error().message.find(entry.key), std::string::npos);
  }
  // The same stream with its true size decodes, so the failures above come from the mismatches
  // alone.
  const AssetEntry intact{"/index.html", bytes(good), good.size(), 5003};
  EXPECT_TRUE(decompress(intact));
}

// A known extension decides, else the leading bytes do: "/fonts/x.woff2.bak" is a font by its
// "wOF2" start, RIFF is WebP only with "WEBP" after it, and HTML or plain text without an
// extension is application/octet-stream.
TEST(ContentType, ByExtensionElseByContent) {
  const struct {
    std::string key;
    std::string bytes;
    std::string type;
  } cases[] = {
      {"/index.html", "", "text/html"},
      {"/a.css", "", "text/css"},
      {"/logo.svg", "", "image/svg+xml"},
      {"/main.js", "", "text/javascript"},
      {"/fonts/x.woff2", "", "font/woff2"},
      {"/fonts/x.woff2.bak", "wOF2....", "font/woff2"},
      {"/pic", "\x89PNG\r\n\x1a\n....", "image/png"},
      {"/pic.dat", std::string("RIFF\0\0\0\0WEBPVP8 ", 16), "image/webp"},
      {"/sound", std::string("RIFF\0\0\0\0WAVEfmt ", 16), "application/octet-stream"},
      {"/icon", std::string("\0\0\1\0\1\0", 6), "image/x-icon"},
      {"/doc", "%PDF-1.7", "application/pdf"},
      {"/readme", "plain words", "application/octet-stream"},
      {"/empty", "", "application/octet-stream"},
      {"/HTML", "<html>", "application/octet-stream"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // The literals holding NUL bytes are built with explicit lengths and the span takes the
    // string's size, so those NULs are sniffed too.
    const std::span<const unsigned char> bytes(
        reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size());
    EXPECT_EQ(content_type_for(c.key, bytes), c.type);
  }
}

// Binary mode gives a byte-exact comparison; a file that cannot be opened reads as empty.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The executable's own table against the page the build assembled.
TEST(EmbeddedAssets, ServeTheBuiltPageByteForByte) {
  const AssetStore store(embedded_asset_table());
  const std::string page_dir = SAI_PAGE_DIR;
  const std::string built = read_file(page_dir + "/index.html");
  ASSERT_GT(built.size(), 1000u);
  auto served = store.serve("/index.html");
  ASSERT_TRUE(served) << served.error().message;
  EXPECT_EQ(served.value().content_type, "text/html");
  // Comparing with == inside EXPECT_TRUE keeps a mismatch from printing both whole pages.
  EXPECT_TRUE(text_of(served.value().bytes) == built) << "served document differs from the build";

  std::size_t fonts = 0;
  for (const auto& entry : store.entries()) {
    // Font keys are paths under the page folder, so each served font is compared with the file at
    // page_dir plus its key.
    if (entry.key.substr(0, 7) != "/fonts/") continue;
    ++fonts;
    auto font = store.serve(entry.key);
    ASSERT_TRUE(font) << entry.key;
    EXPECT_EQ(font.value().content_type, "font/woff2");
    EXPECT_TRUE(text_of(font.value().bytes) == read_file(page_dir + std::string(entry.key)))
        << entry.key;
  }
  // The number of font files the page build packs; adding or removing one changes it.
  EXPECT_EQ(fonts, 24u);
}

}  // namespace
}  // namespace sai
