// The page build: every piece lands where its marker was, the knowledge base's catalogue is kept
// byte for byte but for "<" (written \u003c), its fault families go to a script beside the page and
// its pictures to files of their own, and any missing piece stops the build.
#include "page_assembler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "build_io.h"

namespace fs = std::filesystem;
using page_assembler::assemble_page;

namespace {

// Each test writes a small source tree from files_ into its own temporary folder, then runs the
// assembler over it. A test changes files_ before assembling to break one piece.
class PageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The seed and test name make the folder unique to each test, and the following remove_all
    // clears anything an earlier run left there.
    root_ = fs::temp_directory_path() /
            ("page_assembler_test_" +
             std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    // Manifest lines pair a kind with a path below the root, and comment and blank lines are
    // skipped. The favicon string is built with an explicit length because its bytes include NULs,
    // which would end a plain literal.
    files_ = {
        {"page.manifest",
         "# comment\n\nskeleton index.html\nfavicon  assets/favicon.ico\nlogo assets/logo.png\n"
         "data data/kb.json\nstrings i18n/strings.json\nstyle styles/a.css\nstyle styles/b.css\n"},
        {"index.html",
         "<link rel=\"icon\" href=\"{{favicon}}\"><style>/*{{styles}}*/</style>"
         "<img src=\"{{logo}}\"><img src=\"{{logo}}\">"
         "<script id=\"data\" type=\"application/json\">/*{{data}}*/</script>"
         "<script id=\"strings\" type=\"application/json\">/*{{strings}}*/</script>"
         "<script>/*{{script}}*/</script>"},
        {"assets/favicon.ico", std::string("\0\0\1\0", 4)},
        {"assets/logo.png", "\x89PNG"},
        {"data/kb.json",
         "{\n  \"a\": \"images/x_y.webp\",\n  \"b\": [\"images/x_y.webp\", \"images/x_y.png\"],\n"
         "  \"c\": \"see images/x_y.webp\",\n  \"d\": \"images\\/x_y.webp\",\n"
         "  \"e\": \"q\\\"images/x_y.webp\",\n  \"images/x_y.webp\": \"ñ\"\n}\n"},
        {"data/images/x_y.webp", "RIFFwebp"},
        {"i18n/strings.json", "{\"k\": {\"es\": \"{{logo}} <b>\"}}"},
        {"styles/a.css", "a{}"},
        {"styles/b.css", "b{}\n"},
        {"bundle/main.js", "var one = '/*{{data}}*/';\nvar two = 2;\n"},
    };
  }
  void TearDown() override { fs::remove_all(root_); }

  // Binary mode keeps bytes such as NUL and 0x89 as they are. Parent folders are created first.
  void write_all() {
    for (const auto& [name, text] : files_) {
      fs::create_directories((root_ / name).parent_path());
      std::ofstream(root_ / name, std::ios::binary) << text;
    }
  }
  page_assembler::AssembledPage assemble() {
    write_all();
    return assemble_page(root_, root_ / "page.manifest", root_ / "bundle/main.js");
  }
  // Returns the BuildError text, or an empty string when the build succeeds. On success, find then
  // gives npos and the expectation fails.
  std::string error_of_assemble() {
    try {
      assemble();
    } catch (const build_tools::BuildError& error) {
      return error.what();
    }
    return "";
  }

  fs::path root_;
  std::map<std::string, std::string> files_;
};

// A marker is replaced together with the comment around it, and inserted text is not searched
// again. The {{logo}} inside strings.json and the {{data}} inside the script survive as typed.
TEST_F(PageFixture, ReplacesEveryMarkerOnceWithoutRescanningInsertedText) {
  const auto page = assemble();
  const std::string logo = "data:image/png;base64," + build_tools::base64("\x89PNG");
  // The favicon bytes 00 00 01 00 encode as AAABAA==. The two style sheets appear with a line
  // break between them, although a.css ends without one.
  const std::string expected =
      "<link rel=\"icon\" href=\"data:image/x-icon;base64,AAABAA==\"><style>a{}\nb{}\n</style>"
      "<img src=\"" +
      logo + "\"><img src=\"" + logo +
      "\">"
      "<script id=\"data\" type=\"application/json\">" +
      files_["data/kb.json"] +
      "</script>"
      "<script id=\"strings\" type=\"application/json\">{\"k\": {\"es\": \"{{logo}} \\u003cb>\"}}"
      "</script>"
      "<script>var one = '/*{{data}}*/';\nvar two = 2;\n</script>";
  EXPECT_EQ(page.html, expected);
  // Only the strings that are exactly a picture's path name one, each picture once.
  ASSERT_EQ(page.pictures.size(), 1u);
  EXPECT_EQ(page.pictures[0].name, "x_y.webp");
  EXPECT_EQ(page.pictures[0].bytes, "RIFFwebp");
  EXPECT_NE(std::find(page.inputs.begin(), page.inputs.end(), root_ / "data/images/x_y.webp"),
            page.inputs.end());
  EXPECT_NE(std::find(page.inputs.begin(), page.inputs.end(), root_ / "bundle/main.js"),
            page.inputs.end());
  // With no familias_fallos key in the data, the families script is an empty array.
  EXPECT_EQ(page.families_script, "globalThis.kbFamilies = [\n];\n");
}

// The families leave the document for a script of string literals, one per family in order, with
// the space between tokens dropped and the texts inside strings kept exactly.
TEST_F(PageFixture, MovesTheFaultFamiliesToAScriptBesideThePage) {
  // In the page, the key keeps its spacing before the colon while its object is emptied to {}.
  files_["data/kb.json"] =
      "{\"modelos\": [{\"ref\": \"M\"}],\n \"familias_fallos\" : {\n"
      "  \"F-2\": {\"t\": \"a \\\"b\\\" </script> \\\\ \\n\", \"n\": [1, 2.50, true]},\n"
      "  \"__proto__\": {}\n },\n \"media\": {\"m\": \"images/x_y.webp\"}}";
  const auto page = assemble();
  const std::string open = "<script id=\"data\" type=\"application/json\">";
  const auto start = page.html.find(open) + open.size();
  EXPECT_EQ(page.html.substr(start, page.html.find("</script>", start) - start),
            "{\"modelos\": [{\"ref\": \"M\"}],\n \"familias_fallos\" : {},\n"
            " \"media\": {\"m\": \"images/x_y.webp\"}}");
  // Each family becomes a two-string entry: its name, then its value as compact JSON. Number text
  // such as 2.50 is kept as written, and __proto__ is treated as an ordinary name.
  EXPECT_EQ(page.families_script,
            "globalThis.kbFamilies = [\n"
            "[\"F-2\", \"{\\\"t\\\":\\\"a \\\\\\\"b\\\\\\\" </script> \\\\\\\\ "
            "\\\\n\\\",\\\"n\\\":[1,2.50,"
            "true]}\"],\n"
            "[\"__proto__\", \"{}\"]\n];\n");
  ASSERT_EQ(page.pictures.size(), 1u);

  // Each of these stops the build with a message naming the knowledge base: a families value that
  // is not an object, an unclosed object, a document that is not an object, and a missing colon or
  // comma.
  for (const std::string broken :
       {"{\"familias_fallos\": [1]}", "{\"familias_fallos\": {\"a\": {\"b\": 1}", "[1, 2]",
        "{\"familias_fallos\": {\"a\" 1}}", "{\"familias_fallos\": {\"a\": 1 \"b\": 2}}"}) {
    SCOPED_TRACE(broken);
    fs::remove_all(root_);
    files_["data/kb.json"] = broken;
    EXPECT_NE(error_of_assemble().find("knowledge base"), std::string::npos) << error_of_assemble();
  }
}

// Texts that would end the data element or open a comment that swallows the page logic.
TEST_F(PageFixture, DataElementHoldsNoMarkupWhateverTheTexts) {
  files_["data/kb.json"] = "{\"a\": \"<!--<script>\", \"b\": [\"x</script y\", \"</SCRIPT\"]}";
  const auto page = assemble();
  const std::string open = "<script id=\"data\" type=\"application/json\">";
  const auto start = page.html.find(open) + open.size();
  const auto end = page.html.find("</script>", start);
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(page.html.substr(start, end - start),
            "{\"a\": \"\\u003c!--\\u003cscript>\", \"b\": [\"x\\u003c/script y\", "
            "\"\\u003c/SCRIPT\"]}");
}

// Each case breaks one thing in a fresh copy of the tree and expects a message fragment that names
// it.
TEST_F(PageFixture, StopsOnAnyMissingOrBrokenPiece) {
  struct Case {
    std::string name;
    std::function<void(std::map<std::string, std::string>&)> change;
    std::string message;
  };
  // A script end or comment opener in the bundle or in the strings stops the build instead of
  // being escaped as in the data. A plain <b> in the strings, as in the first test, is escaped
  // instead. Scripts cannot be listed in the manifest, since only the bundle path given to
  // assemble_page supplies one.
  const std::vector<Case> cases = {
      {"missing skeleton", [](auto& f) { f.erase("index.html"); }, "missing page skeleton"},
      {"missing style", [](auto& f) { f.erase("styles/b.css"); }, "missing style sheet"},
      {"missing logo", [](auto& f) { f.erase("assets/logo.png"); }, "missing logo"},
      {"missing picture", [](auto& f) { f.erase("data/images/x_y.webp"); },
       "missing knowledge-base picture"},
      {"missing marker", [](auto& f) { f["index.html"] = "<style>/*{{styles}}*/</style>"; },
       "has no marker {{favicon}}"},
      {"unknown kind", [](auto& f) { f["page.manifest"] += "image x.png\n"; },
       "unknown kind \"image\""},
      {"piece twice", [](auto& f) { f["page.manifest"] += "data data/kb.json\n"; },
       "second \"data\" entry"},
      {"no style sheets",
       [](auto& f) {
         // This manifest has every other kind but no style line.
         f["page.manifest"] =
             "skeleton index.html\nfavicon a\nlogo b\n"
             "data c\nstrings d\n";
       },
       "no \"style\" entry"},
      {"script lines are the bundler's", [](auto& f) { f["page.manifest"] += "script js/a.js\n"; },
       "unknown kind \"script\""},
      {"missing script", [](auto& f) { f.erase("bundle/main.js"); }, "missing page script"},
      {"script end in the script", [](auto& f) { f["bundle/main.js"] = "x = '</SCRIPT>';"; },
       "contains \"</script\""},
      {"comment opener in the script", [](auto& f) { f["bundle/main.js"] = "x = '<!--';"; },
       "contains \"<!--\""},
      {"escaped script in the strings",
       [](auto& f) { f["i18n/strings.json"] = "{\"k\": {\"es\": \"<!--<script>\"}}"; },
       "strings.json contains \"<!--\""},
      {"script end in the strings",
       [](auto& f) { f["i18n/strings.json"] = "{\"k\": {\"es\": \"</Script>\"}}"; },
       "strings.json contains \"</script\""},
      {"unterminated string", [](auto& f) { f["data/kb.json"] = "{\"a\": \"images/x"; },
       "unterminated string"},
  };
  const auto original = files_;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing the folder matters: a file erased from files_ in this case would otherwise still be
    // on disk from the previous write.
    fs::remove_all(root_);
    files_ = original;
    c.change(files_);
    EXPECT_NE(error_of_assemble().find(c.message), std::string::npos) << error_of_assemble();
  }
}

// Fonts are carried beside the page, and the style sheets and the manifest must agree on them.
TEST_F(PageFixture, CarriesTheListedFontsThatTheStylesName) {
  // The two listed fonts sit in different folders but are named by file name alone. The style
  // sheet refers to both under /fonts/, with quotes and spaces inside its url forms. url(pic.png)
  // lies outside /fonts/ and draws no complaint.
  files_["page.manifest"] += "font fonts/f-1.woff2\nfont other/f-2.woff2\n";
  files_["fonts/f-1.woff2"] = "wOF2one";
  files_["other/f-2.woff2"] = "wOF2two";
  files_["styles/b.css"] =
      "@font-face{src:url('/fonts/f-1.woff2')}@font-face{src:url( \"/fonts/f-2.woff2\" )}"
      "i{background:url(pic.png)}";
  const auto page = assemble();
  ASSERT_EQ(page.fonts.size(), 2u);
  EXPECT_EQ(page.fonts[0].name, "f-1.woff2");
  EXPECT_EQ(page.fonts[0].bytes, "wOF2one");
  EXPECT_EQ(page.fonts[1].name, "f-2.woff2");
  EXPECT_NE(std::find(page.inputs.begin(), page.inputs.end(), root_ / "other/f-2.woff2"),
            page.inputs.end());

  const std::vector<std::pair<std::string, std::string>> breaks = {
      {"url('/fonts/f-1.woff2')", "url('/fonts/f-3.woff2')"},  // unlisted, and f-1 now unused
      {"url( \"/fonts/f-2.woff2\" )", ""},                     // listed, unused
  };
  const std::vector<std::string> messages = {
      "names /fonts/f-3.woff2, which the page manifest does not list",
      "font f-2.woff2 is listed but no style sheet uses it"};
  const auto original = files_;
  for (std::size_t i = 0; i < breaks.size(); ++i) {
    fs::remove_all(root_);
    files_ = original;
    auto& css = files_["styles/b.css"];
    // Replaces the first occurrence of the pattern in a fresh copy of the sheets.
    css.replace(css.find(breaks[i].first), breaks[i].first.size(), breaks[i].second);
    EXPECT_NE(error_of_assemble().find(messages[i]), std::string::npos) << error_of_assemble();
  }
  fs::remove_all(root_);
  files_ = original;
  // Only the font file is dropped, while the manifest still lists it.
  files_.erase("other/f-2.woff2");
  EXPECT_NE(error_of_assemble().find("missing font"), std::string::npos) << error_of_assemble();
  files_ = original;
  // The repeated-name message is expected even though elsewhere/f-1.woff2 is never written.
  files_["page.manifest"] += "font elsewhere/f-1.woff2\n";
  EXPECT_NE(error_of_assemble().find("second font named f-1.woff2"), std::string::npos);
}

// A fixture knowledge base stands in for the listed one; its pictures come from the images folder
// beside it, else from the one beside the listed one, and the fixture is escaped like the real
// thing.
TEST_F(PageFixture, TakesAnotherKnowledgeBaseInPlaceOfTheListedOne) {
  // x_y.webp has no copy beside the fixture, so it must come from data/images. own.webp exists
  // only in fixture/images.
  files_["fixture/kb.json"] =
      "{\"p\": \"images/x_y.webp\", \"q\": \"images/own.webp\", \"t\": \"</script>\"}";
  files_["fixture/images/own.webp"] = "RIFFown";
  write_all();
  const auto page = assemble_page(root_, root_ / "page.manifest", root_ / "bundle/main.js",
                                  root_ / "fixture/kb.json");
  EXPECT_NE(page.html.find("{\"p\": \"images/x_y.webp\", \"q\": \"images/own.webp\", \"t\": "
                           "\"\\u003c/script>\"}"),
            std::string::npos);
  // No text from the listed knowledge base reaches the page.
  EXPECT_EQ(page.html.find("\"c\": \"see images"), std::string::npos);
  ASSERT_EQ(page.pictures.size(), 2u);
  // Pictures come in the order the fixture names them, p before q.
  EXPECT_EQ(page.pictures[0].bytes, "RIFFwebp");
  EXPECT_EQ(page.pictures[1].bytes, "RIFFown");
  for (const char* input : {"fixture/kb.json", "data/images/x_y.webp", "fixture/images/own.webp"})
    EXPECT_NE(std::find(page.inputs.begin(), page.inputs.end(), root_ / input), page.inputs.end())
        << input;
}

// One, two and three bytes cover two padding characters, one and none. The high bytes exercise the
// last characters of the alphabet.
TEST(Base64, EncodesEveryPaddingLength) {
  EXPECT_EQ(build_tools::base64(""), "");
  EXPECT_EQ(build_tools::base64("f"), "Zg==");
  EXPECT_EQ(build_tools::base64("fo"), "Zm8=");
  EXPECT_EQ(build_tools::base64("foo"), "Zm9v");
  EXPECT_EQ(build_tools::base64("\xff\xfe\xfd\xfc"), "//79/A==");
}

}  // namespace
