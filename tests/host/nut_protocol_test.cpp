// NUT's line protocol without sockets: words and quoting, server names, line bounds, and reading
// each kind of reply, including the replies of servers that are not NUT at all.
#include "nut_protocol.h"

#include <gtest/gtest.h>

#include "nut_check.h"

namespace sai::nut {
namespace {

TEST(NutWords, SplitsQuotedWordsWithEscapes) {
  struct Case {
    std::string line;
    std::vector<std::string> words;
  };
  const std::vector<Case> cases = {
      {"UPS ups1 \"Rack unit\"", {"UPS", "ups1", "Rack unit"}},
      {"VAR u ups.alarm \"Replace \\\"battery\\\" \\\\ now\"",
       {"VAR", "u", "ups.alarm", "Replace \"battery\" \\ now"}},
      {"VAR u x \"\"", {"VAR", "u", "x", ""}},
      {"  END   LIST  UPS ", {"END", "LIST", "UPS"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    const auto words = split_words(c.line);
    ASSERT_TRUE(words) << c.line;
    EXPECT_EQ(*words, c.words) << c.line;
  }
  for (const std::string bad : {"VAR u x \"open", "VAR u x \"ends with\\", "trailing\\"})
    EXPECT_FALSE(split_words(bad)) << bad;
}

TEST(NutWords, QuotingRoundTripsAndNeverBreaksTheLine) {
  const std::string name = "odd \"name\" with \\ and\nnewline";
  const std::string quoted = quote(name);
  EXPECT_EQ(quoted.find('\n'), std::string::npos);
  const auto words = split_words("GET VAR " + quoted);
  ASSERT_TRUE(words);
  EXPECT_EQ((*words)[2], "odd \"name\" with \\ and newline");
}

TEST(NutRequests, OnlyReadOnlyLinesAreBuilt) {
  using Kind = Request::Kind;
  EXPECT_EQ((Request{Kind::kVersion, {}, {}}.line()), "VER");
  EXPECT_EQ((Request{Kind::kNetVersion, {}, {}}.line()), "NETVER");
  EXPECT_EQ((Request{Kind::kListUps, {}, {}}.line()), "LIST UPS");
  EXPECT_EQ((Request{Kind::kListVar, "ups1", {}}.line()), "LIST VAR \"ups1\"");
  EXPECT_EQ((Request{Kind::kGetVar, "ups1", "ups.status"}.line()),
            "GET VAR \"ups1\" \"ups.status\"");
}

TEST(NutServers, KeyBracketsIpv6AndReadsBack) {
  struct Case {
    std::string host;
    std::uint16_t port;
    std::string key;
  };
  const std::vector<Case> cases = {
      {"192.0.2.7", 3493, "192.0.2.7:3493"},
      {"ups-host.lan", 8000, "ups-host.lan:8000"},
      {"fe80::1%eth0", 3493, "[fe80::1%eth0]:3493"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(server_key(c.host, c.port), c.key);
    const auto parsed = parse_server(c.key);
    ASSERT_TRUE(parsed) << c.key;
    EXPECT_EQ(parsed.value(), std::make_pair(c.host, c.port)) << c.key;
  }
}

TEST(NutLines, SplitsAcrossChunksAndBoundsALine) {
  LineSplitter splitter;
  std::vector<std::string> lines;
  EXPECT_TRUE(splitter.feed("BEGIN LIST UPS\r\nUPS a \"x", lines));
  EXPECT_TRUE(splitter.feed("\"\nEND LIST UPS\n", lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"BEGIN LIST UPS", "UPS a \"x\"", "END LIST UPS"}));

  LineSplitter endless;
  lines.clear();
  const std::string chunk(4096, 'A');
  bool accepted = true;
  std::size_t fed = 0;
  while (accepted && fed <= kMaxLineBytes + chunk.size()) {
    accepted = endless.feed(chunk, lines);
    fed += chunk.size();
  }
  EXPECT_FALSE(accepted);
  EXPECT_LE(fed, kMaxLineBytes + chunk.size());
  EXPECT_TRUE(lines.empty());

  LineSplitter exact;
  EXPECT_TRUE(exact.feed(std::string(kMaxLineBytes, 'B') + "\n", lines));
  EXPECT_EQ(lines.back().size(), kMaxLineBytes);
}

ReplyReader::State feed_all(ReplyReader& reader, const std::vector<std::string>& lines) {
  auto state = ReplyReader::State::kMore;
  for (const auto& line : lines) {
    state = reader.feed(line);
    if (state != ReplyReader::State::kMore) break;
  }
  return state;
}

TEST(NutReplies, ReadsListsAndSingleValues) {
  ReplyReader units(Request{Request::Kind::kListUps, {}, {}});
  EXPECT_EQ(feed_all(units, {"BEGIN LIST UPS", "UPS a \"First\"", "UPS b \"\"", "END LIST UPS"}),
            ReplyReader::State::kDone);
  EXPECT_EQ(units.reply().entries,
            (std::vector<std::pair<std::string, std::string>>{{"a", "First"}, {"b", ""}}));

  ReplyReader vars(Request{Request::Kind::kListVar, "a", {}});
  EXPECT_EQ(feed_all(vars, {"BEGIN LIST VAR a", "VAR a ups.status \"OB LB\"", "END LIST VAR a"}),
            ReplyReader::State::kDone);
  EXPECT_EQ(vars.reply().entries.at(0),
            (std::pair<std::string, std::string>{"ups.status", "OB LB"}));

  ReplyReader one(Request{Request::Kind::kGetVar, "a", "ups.load"});
  EXPECT_EQ(one.feed("VAR a ups.load \"87\""), ReplyReader::State::kDone);
  EXPECT_EQ(one.reply().value, "87");

  ReplyReader netver(Request{Request::Kind::kNetVersion, {}, {}});
  EXPECT_EQ(netver.feed("1.3"), ReplyReader::State::kDone);
}

TEST(NutReplies, EveryWrongReplyEndsWithItsKind) {
  struct Case {
    Request request;
    std::vector<std::string> lines;
    ErrorKind kind;
  };
  using Kind = Request::Kind;
  const Request list_ups{Kind::kListUps, {}, {}};
  const Request list_var{Kind::kListVar, "a", {}};
  const std::vector<Case> cases = {
      {list_var, {"ERR UNKNOWN-UPS"}, ErrorKind::kServer},
      {list_ups, {"HTTP/1.1 400 Bad Request"}, ErrorKind::kProtocol},
      {{Kind::kVersion, {}, {}}, {"HTTP/1.0 200 OK"}, ErrorKind::kProtocol},
      {{Kind::kNetVersion, {}, {}}, {"<html>"}, ErrorKind::kProtocol},
      {list_ups, {"\x01\x02\xff garbage"}, ErrorKind::kProtocol},
      {list_ups, {"BEGIN LIST UPS", "UPS a \"unterminated"}, ErrorKind::kProtocol},
      {list_var, {"BEGIN LIST VAR other"}, ErrorKind::kProtocol},
      {list_var, {"BEGIN LIST VAR a", "VAR other ups.status \"OL\""}, ErrorKind::kProtocol},
      {{Kind::kGetVar, "a", "ups.load"}, {"VAR a ups.status \"OL\""}, ErrorKind::kProtocol},
  };
  for (const Case& c : cases) {
    ReplyReader reader(c.request);
    ASSERT_EQ(feed_all(reader, c.lines), ReplyReader::State::kFailed) << c.lines.back();
    EXPECT_EQ(reader.failure().kind, c.kind) << c.lines.back();
    EXPECT_FALSE(describe(reader.failure()).empty());
  }
}

TEST(NutReplies, AListStopsAtItsBoundInsteadOfGrowing) {
  ReplyReader reader(Request{Request::Kind::kListUps, {}, {}});
  ASSERT_EQ(reader.feed("BEGIN LIST UPS"), ReplyReader::State::kMore);
  auto state = ReplyReader::State::kMore;
  std::size_t sent = 0;
  while (state == ReplyReader::State::kMore && sent < kMaxListEntries + 10)
    state = reader.feed("UPS u" + std::to_string(sent++) + " \"\"");
  EXPECT_EQ(state, ReplyReader::State::kFailed);
  EXPECT_EQ(reader.failure().kind, ErrorKind::kTooLarge);
  EXPECT_EQ(sent, kMaxListEntries + 1);
}

}  // namespace
}  // namespace sai::nut
