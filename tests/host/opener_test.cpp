// The opener plug-in: the URL scope, named programs, revealing items with its fallback, and
// opening files or folders, with the system calls replaced by a recorder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "opener.h"
#include "url_scope.h"

namespace sai {
namespace {

class RecordingOpener : public SystemOpener {
 public:
  std::vector<std::string> calls;
  bool file_manager_answers = true;
  Status open_uri(const std::string& uri) override { return record("uri " + uri); }
  Status show_in_file_manager(std::span<const std::string> paths) override {
    std::string call = "show";
    for (const auto& p : paths) call += " " + p;
    calls.push_back(call);
    if (!file_manager_answers) return Error{"no file manager"};
    return ok_status();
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
  for (const auto& c : cases) EXPECT_EQ(url_in_scope(c.url, kScope), c.allowed) << c.url.substr(0, 40);
}

TEST(UrlScope, GlobStarMatchesAnyRunAndNothingElseIsSpecial) {
  const struct {
    std::string pattern, text;
    bool match;
  } cases[] = {
      {"*", "", true},       {"a*c", "abbbc", true}, {"a*c", "ac", true},   {"a*c", "acb", false},
      {"a*b*c", "axbyc", true}, {"a*b*c", "axcyb", false}, {"a?c", "abc", false}, {"a?c", "a?c", true},
      {"a.c", "abc", false}, {"", "", true},        {"", "a", false},
  };
  for (const auto& c : cases) EXPECT_EQ(glob_match(c.pattern, c.text), c.match) << c.pattern << " " << c.text;
  // Many stars against a long near-miss must not take exponential time.
  EXPECT_FALSE(glob_match("*a*a*a*a*a*a*a*a*b", std::string(20000, 'a')));
}

class OpenerTest : public ::testing::Test {
 protected:
  std::optional<Reply> call(std::string_view operation, nlohmann::json args) {
    return plugin_.call(operation, args, {"main", permissions_});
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
  EXPECT_EQ(system_->calls, (std::vector<std::string>{"uri https://www.orvane.example/", "uri tel:123"}));

  const struct {
    nlohmann::json args;
    std::string error;
  } refused[] = {
      {{{"url", "file:///etc/passwd"}}, "is not in the allowed scope"},
      {{{"url", "javascript:alert(1)"}}, "is not in the allowed scope"},
      {{{"url", "https://a.example/"}, {"with", "firefox"}}, "opening with the program \"firefox\" is not allowed"},
      {{{"url", "https://a.example/"}, {"with", "/bin/sh"}}, "is not allowed"},
      {{{"url", "https://a.example/"}, {"with", 3}}, "key \"with\" must be a text"},
      {nlohmann::json::object(), "missing key \"url\""},
      {{{"url", 1}}, "key \"url\" must be a text"},
  };
  for (const auto& c : refused) {
    const std::string error = error_of("open_url", c.args);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.args.dump() << " -> " << error;
    EXPECT_NE(error.find("plugin:opener|open_url"), std::string::npos) << error;
  }
  EXPECT_EQ(system_->calls.size(), 2u) << "no refused call reaches the system";
}

TEST_F(OpenerTest, RevealsItemsAndFallsBackToTheParentFolder) {
  const std::string item = existing_ + "/reveal_me";
  std::filesystem::create_directories(item);
  EXPECT_EQ(error_of("reveal_item_in_dir", {{"path", item}}), "");
  system_->file_manager_answers = false;
  EXPECT_EQ(error_of("reveal_item_in_dir", {{"paths", {item}}}), "");
  EXPECT_EQ(system_->calls, (std::vector<std::string>{"show " + item, "show " + item,
                                                      "folder " + existing_}));
  std::filesystem::remove(item);

  system_->calls.clear();
  EXPECT_NE(error_of("reveal_item_in_dir", {{"path", "relative/x"}}).find("not an absolute path"), std::string::npos);
  EXPECT_NE(error_of("reveal_item_in_dir", {{"path", existing_ + "/surely/missing"}}).find("does not exist"),
            std::string::npos);
  EXPECT_NE(error_of("reveal_item_in_dir", {{"paths", nlohmann::json::array()}}).find("list of texts"),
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
