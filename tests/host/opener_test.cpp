// The opener plug-in: the URL scope, named programs, revealing items with its fallback, and
// opening files or folders, with the system calls replaced by a recorder.
#include "opener.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "url_scope.h"

namespace sai {
namespace {

using namespace std::string_literals;

// The file manager answers when the test says so, as the real one answers from the event loop.
class RecordingOpener : public SystemOpener {
 public:
  std::vector<std::string> calls;
  std::vector<StatusSink> file_manager_answers;
  Status open_uri(const std::string& uri) override { return record("uri " + uri); }
  void show_in_file_manager(std::vector<std::string> paths, StatusSink done) override {
    std::string call = "show";
    for (const auto& p : paths) call += " " + p;
    calls.push_back(call);
    file_manager_answers.push_back(std::move(done));
  }
  Status open_folder(const std::string& path) override { return record("folder " + path); }
  Status open_path(const std::string& path) override { return record("path " + path); }

 private:
  Status record(std::string call) {
    calls.push_back(std::move(call));
    return ok_status();
  }
};

constexpr std::string_view kScope[] = {"mailto:*", "tel:*", "http://*", "https://*"};

TEST(UrlScope, AllowsExactlyTheFourPatterns) {
  const struct {
    std::string url;
    bool allowed;
  } cases[] = {
      {"https://www.orvane.example/soporte", true},
      {"http://example.com", true},
      {"mailto:service@orvane.example", true},
      {"tel:+34900000000", true},
      {"https://", true},
      {"https://" + std::string(100000, 'a'), true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"HTTP://example.com", false},
      {"Https://example.com", false},
      {"", false},
      {"ftp://example.com", false},
      {" https://example.com", false},
      {"data:text/html,hi", false},
      {"https:example.com", false},
      {"mailto", false},
      {"x-https://example.com", false},
      {std::string(100000, 'h') + "ttps://", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(url_in_scope(c.url, kScope), c.allowed) << c.url.substr(0, 40);
}

TEST(UrlScope, GlobStarMatchesAnyRunAndNothingElseIsSpecial) {
  const struct {
    std::string pattern, text;
    bool match;
  } cases[] = {
      {"*", "", true},       {"a*c", "abbbc", true},   {"a*c", "ac", true},
      {"a*c", "acb", false}, {"a*b*c", "axbyc", true}, {"a*b*c", "axcyb", false},
      {"a?c", "abc", false}, {"a?c", "a?c", true},     {"a.c", "abc", false},
      {"", "", true},        {"", "a", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(glob_match(c.pattern, c.text), c.match) << c.pattern << " " << c.text;
  // Many stars against a long near-miss must not take exponential time.
  EXPECT_FALSE(glob_match("*a*a*a*a*a*a*a*a*b", std::string(20000, 'a')));
}

TEST(UrlNormalise, RefusesWhatIsNotAnAbsoluteUrlAndNormalisesTheRest) {
  const struct {
    std::string url;
    std::string normalised;  // empty: refused
  } cases[] = {
      {"https://www.orvane.example/soporte", "https://www.orvane.example/soporte"},
      {"HTTPS://www.orvane.example:443/a/../b?q=1#f", "https://www.orvane.example/b?q=1#f"},
      {"Http://example.com", "http://example.com/"},
      {"https://[::1]:8080/x", "https://[::1]:8080/x"},
      {"https://example.com/ol\xc3\xa1", "https://example.com/ol%C3%A1"},
      {"https://example.com/a/%2e%2E/%2F", "https://example.com/%2F"},
      {"https://exam%70le.com/", "https://example.com/"},
      {"https://ex\xc3\xa1mple.com/", "https://xn--exmple-qta.com/"},
      {"mailto:service@orvane.example?subject=Hi%20there",
       "mailto:service@orvane.example?subject=Hi%20there"},
      {"tel:+34900000000", "tel:+34900000000"},
      {"https://example.com/\r\nX-Injected: 1", ""},
      {"https://example.com/\nmore", ""},
      {"https://exa mple.com/", ""},
      // An escape the parser decodes must not become a real control character or blank.
      {"XTTP://Exle.C-Oee%1E/ctel:+3490000htl00/..", ""},
      {"foo://host%0Aname/", ""},
      {"https://example.com/a b", ""},
      {"https://example.com/\0.sh"s, ""},
      {"https://example.com/\x7f", ""},
      {"\thttps://example.com/", ""},
      {"http://", ""},
      {"https:///path", ""},
      {"https:example.com", ""},
      {"http:/example.com", ""},
      {"https://exa\\mple.com/", ""},
      // A browser reads the backslash as "/" and goes to evil.example.
      {"https://evil.example\\@example.com/", ""},
      {"http://evil.example\\.example.com/", ""},
      {"https://user@example.com/", ""},
      {"https://user:pass@example.com/", ""},
      {"https://%40@example.com/", ""},
      {"https://example.com/a\\b", "https://example.com/a\\b"},
      {"https://example.com/?from=a@b", "https://example.com/?from=a@b"},
      {"mailto:service@orvane.example?attach=/etc/passwd", ""},
      {"mailto:service@orvane.example?subject=x&ATTACH=%2Fhome", ""},
      {"mailto:service@orvane.example?Attachment=file:///etc/passwd", ""},
      {"mailto:service@orvane.example?%61ttach=/etc/passwd", ""},
      {"mailto:service@orvane.example?body=attach=it",
       "mailto:service@orvane.example?body=attach=it"},
      {"https://exam%20ple.com/", ""},
      {"https://example.com:99999/", ""},
      {"https://example.com/%zz", ""},
      {"//example.com/", ""},
      {"example.com", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const auto normalised = normalise_url(c.url);
    if (c.normalised.empty()) {
      EXPECT_FALSE(normalised) << normalised.value();
    } else {
      ASSERT_TRUE(normalised) << normalised.error().message;
      EXPECT_EQ(normalised.value(), c.normalised);
    }
  }
}

class OpenerTest : public ::testing::Test {
 protected:
  // The reply, or "(pending)" while the operation waits on the system.
  std::optional<Reply> call(std::string_view operation, nlohmann::json args) {
    std::optional<Reply> reply;
    ReplySink done = [&reply](Reply answer) { reply = std::move(answer); };
    if (!plugin_.call(operation, args, {"main", permissions_}, done)) return std::nullopt;
    return reply ? std::move(reply) : Reply(Error{"(pending)"});
  }
  std::string error_of(std::string_view operation, nlohmann::json args) {
    auto reply = call(operation, std::move(args));
    if (!reply) return "(no such operation)";
    return *reply ? "" : reply->error().message;
  }

  std::shared_ptr<RecordingOpener> system_ = std::make_shared<RecordingOpener>();
  OpenerPlugin plugin_{system_, true};
  static constexpr std::string_view kCommands[] = {"plugin:opener|open_url"};
  static constexpr WindowPermissions kGrants[] = {{"main", kCommands, kScope, {}}};
  PermissionList permissions_{kGrants};
  std::string existing_ = std::filesystem::temp_directory_path().string();
};

TEST_F(OpenerTest, OpensAllowedUrlsWithTheDefaultHandlerOnly) {
  EXPECT_EQ(error_of("open_url", {{"url", "https://www.orvane.example/"}}), "");
  EXPECT_EQ(error_of("open_url", {{"url", "tel:123"}, {"with", nullptr}}), "");
  // The scope sees the same string as the system: the normalised one.
  EXPECT_EQ(error_of("open_url", {{"url", "HTTPS://www.orvane.example/a/../b"}}), "");
  EXPECT_EQ(system_->calls,
            (std::vector<std::string>{"uri https://www.orvane.example/", "uri tel:123",
                                      "uri https://www.orvane.example/b"}));

  const struct {
    nlohmann::json args;
    std::string error;
  } refused[] = {
      {{{"url", "file:///etc/passwd"}}, "is not in the allowed scope"},
      {{{"url", "javascript:alert(1)"}}, "is not in the allowed scope"},
      {{{"url", "https://a.example/"}, {"with", "firefox"}},
       "opening with the program \"firefox\" is not allowed"},
      {{{"url", "https://a.example/"}, {"with", "/bin/sh"}}, "is not allowed"},
      {{{"url", "https://a.example/"}, {"with", 3}}, "key \"with\" must be a text"},
      {nlohmann::json::object(), "missing key \"url\""},
      {{{"url", 1}}, "key \"url\" must be a text"},
      {{{"url", "https://a.example/\r\nmore"}}, "is refused: it holds a control character"},
      {{{"url", "https://a b.example/"}}, "is refused: it holds a control character or a space"},
      {{{"url", "https://a.example/\0file:///etc/passwd"s}}, "is refused"},
      {{{"url", "http://"}}, "is refused: it has no valid host name"},
      {{{"url", "https:a.example"}}, "is refused: it has no valid host name"},
      {{{"url", "relative/path"}}, "is refused: it is not an absolute URL"},
  };
  for (const auto& c : refused) {
    const std::string error = error_of("open_url", c.args);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.args.dump() << " -> " << error;
    EXPECT_NE(error.find("plugin:opener|open_url"), std::string::npos) << error;
  }
  EXPECT_EQ(system_->calls.size(), 3u) << "no refused call reaches the system";
}

// The call returns at once and the reply waits for the file manager; the folder is opened only
// when the file manager fails.
TEST_F(OpenerTest, RevealsItemsWithoutWaitingAndFallsBackOnlyOnFailure) {
  const std::string item = existing_ + "/reveal_me";
  std::filesystem::create_directories(item);
  std::vector<std::optional<Reply>> replies(2);
  for (auto& reply : replies) {
    ReplySink done = [&reply](Reply answer) { reply = std::move(answer); };
    ASSERT_TRUE(
        plugin_.call("reveal_item_in_dir", {{"paths", {item}}}, {"main", permissions_}, done));
  }
  EXPECT_FALSE(replies[0] || replies[1]) << "no reply before the file manager answers";
  ASSERT_EQ(system_->file_manager_answers.size(), 2u);

  system_->file_manager_answers[0](ok_status());
  ASSERT_TRUE(replies[0] && *replies[0]);
  EXPECT_EQ(system_->calls, (std::vector<std::string>{"show " + item, "show " + item}));

  system_->file_manager_answers[1](Error{"no file manager"});
  ASSERT_TRUE(replies[1] && *replies[1]);
  EXPECT_EQ(system_->calls,
            (std::vector<std::string>{"show " + item, "show " + item, "folder " + existing_}));
  std::filesystem::remove(item);
}

TEST_F(OpenerTest, RefusesRevealingWhatIsNotAnExistingAbsolutePath) {
  EXPECT_NE(error_of("reveal_item_in_dir", {{"path", "relative/x"}}).find("not an absolute path"),
            std::string::npos);
  EXPECT_NE(error_of("reveal_item_in_dir", {{"path", existing_ + "/surely/missing"}})
                .find("does not exist"),
            std::string::npos);
  EXPECT_NE(
      error_of("reveal_item_in_dir", {{"paths", nlohmann::json::array()}}).find("list of texts"),
      std::string::npos);
  EXPECT_NE(error_of("reveal_item_in_dir", {}).find("missing key \"path\""), std::string::npos);
  EXPECT_TRUE(system_->calls.empty());
}

TEST_F(OpenerTest, OpeningFilesIsRefusedWithoutAPathScope) {
  const std::string error = error_of("open_path", {{"path", existing_}});
  EXPECT_NE(error.find("is not in the allowed scope"), std::string::npos) << error;
  EXPECT_TRUE(system_->calls.empty());
  EXPECT_EQ(error_of("close_all", {}), "(no such operation)");
}

TEST_F(OpenerTest, BringsTheOpenerApiAndTheLinkClickScript) {
  EXPECT_EQ(plugin_.page_scripts().size(), 2u);
  EXPECT_EQ(OpenerPlugin(system_, false).page_scripts().size(), 1u);
  EXPECT_TRUE(opener_program_allow_list().empty());
}

}  // namespace
}  // namespace sai
