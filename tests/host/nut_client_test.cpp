// The NUT client over a fake transport: one request at a time, replies routed to their
// requester, and every way a server can misbehave ending as that server's error value, with
// bounded memory, a timed-out request and a growing delay before the next attempt.
#include "nut_client.h"

#include <gtest/gtest.h>

#include <optional>

#include "fake_nut_transport.h"

namespace sai::nut {
namespace {

using std::chrono::milliseconds;
using test_support::FakeNutTransport;

// Keeps whatever outcome a callback delivered. failure() and reply() assume one has arrived and is
// of that kind; std::get throws bad_variant_access on the other kind.
struct Catch {
  std::optional<Outcome> outcome;
  Client::Done sink() {
    return [this](Outcome o) { outcome = std::move(o); };
  }
  const Failure& failure() const { return std::get<Failure>(*outcome); }
  const Reply& reply() const { return std::get<Reply>(*outcome); }
};

// A LIST UPS request whose other two fields are left empty.
const Request kListUps{Request::Kind::kListUps, {}, {}};

// Two sends share one connection. The second request is written only after the first reply's END
// line is complete, even when that line arrives split, and no timer is left running afterwards.
TEST(NutClient, SendsOneRequestAtATimeAndRoutesEachReply) {
  FakeNutTransport net;
  Client client(net, "ups.example", 3493);
  Catch units, vars;
  client.send(kListUps, units.sink());
  client.send(Request{Request::Kind::kListVar, "a", {}}, vars.sink());
  ASSERT_EQ(net.opens, std::vector<std::string>{"ups.example:3493"});
  net.accept();
  EXPECT_EQ(net.link->written, "LIST UPS\n");
  net.deliver("BEGIN LIST UPS\nUPS a \"Rack\"\nEND LI");
  // "END LI" is not yet a whole line, so the list is still open.
  EXPECT_FALSE(units.outcome);
  net.deliver("ST UPS\n");
  ASSERT_TRUE(units.outcome);
  EXPECT_EQ(units.reply().entries.at(0).second, "Rack");
  EXPECT_EQ(net.link->written, "LIST UPS\nLIST VAR \"a\"\n");
  net.deliver("BEGIN LIST VAR a\nVAR a ups.status \"OL\"\nEND LIST VAR a\n");
  ASSERT_TRUE(vars.outcome);
  EXPECT_EQ(vars.reply().entries.at(0).second, "OL");
  EXPECT_EQ(net.running_timers(), 0u);
}

// An ERR line fails only its own request, as a server error carrying the text after ERR; the same
// connection then serves the next request, so there is still only one open.
TEST(NutClient, ARefusalKeepsTheConnection) {
  FakeNutTransport net;
  Client client(net, "h", 3493);
  Catch unknown, next;
  client.send(Request{Request::Kind::kListVar, "nope", {}}, unknown.sink());
  net.accept();
  net.deliver("ERR UNKNOWN-UPS\n");
  EXPECT_EQ(unknown.failure().kind, ErrorKind::kServer);
  EXPECT_EQ(unknown.failure().detail, "UNKNOWN-UPS");
  client.send(Request{Request::Kind::kNetVersion, {}, {}}, next.sink());
  EXPECT_TRUE(net.link->open);
  net.deliver("1.3\n");
  EXPECT_EQ(next.reply().value, "1.3");
  EXPECT_EQ(net.opens.size(), 1u);
}

// Each hostile server ends the waiting requests with its own error and drops the connection.
TEST(NutClient, HostileServersEndWithTheirOwnError) {
  struct Case {
    const char* name;
    std::function<void(FakeNutTransport&)> act;
    ErrorKind kind;
    // With the default empty detail, find("") returns 0, so the quote check passes for cases that
    // quote nothing.
    std::string detail = {};  // what the message must quote, when it quotes the server
  };
  const std::vector<Case> cases = {
      {"endless line",
       [](FakeNutTransport& net) {
         // Eight 16 KiB chunks with no newline, 128 KiB in all; the loop stops once the client has
         // closed the link.
         const std::string chunk(16 * 1024, 'x');
         for (int i = 0; i < 8 && net.link->open; ++i) net.deliver(chunk);
       },
       ErrorKind::kLineTooLong},
      {"drip feed",
       [](FakeNutTransport& net) {
         // The reply arrives one byte per delivery and never finishes, then the pending timer
         // fires.
         for (const char c : std::string("BEGIN LIST UPS\nUPS a")) net.deliver(std::string(1, c));
         net.fire_next_timer();
       },
       ErrorKind::kTimeout},
      {"HTTP server",
       [](FakeNutTransport& net) { net.deliver("HTTP/1.1 400 Bad Request\r\n\r\n"); },
       ErrorKind::kProtocol, "HTTP/1.1 400 Bad Request"},
      {"garbage",
       [](FakeNutTransport& net) {
         using namespace std::string_view_literals;
         net.deliver("\x16\x03\x01\x02\x00\xff\n"sv);
       },
       ErrorKind::kProtocol},
      {"disconnect mid-list",
       [](FakeNutTransport& net) {
         net.deliver("BEGIN LIST UPS\nUPS a \"\"\n");
         net.hang_up();
       },
       ErrorKind::kClosed},
      {"thousands of units",
       [](FakeNutTransport& net) {
         net.deliver("BEGIN LIST UPS\n");
         // Sends lines for kMaxListEntries + 1 units, one past the limit, and stops early if the
         // client closes first.
         for (std::size_t i = 0; i <= kMaxListEntries && net.link->open; ++i)
           net.deliver("UPS u" + std::to_string(i) + " \"\"\n");
       },
       ErrorKind::kTooLarge},
  };
  // Each case uses a fresh transport and client, with one request sent and one queued behind it.
  // Both requests must end with the case's error kind, the link must be closed, and a retry delay
  // must be set.
  for (const Case& c : cases) {
    FakeNutTransport net;
    Client client(net, "h", 3493);
    Catch first, queued;
    client.send(kListUps, first.sink());
    client.send(kListUps, queued.sink());
    net.accept();
    c.act(net);
    ASSERT_TRUE(first.outcome) << c.name;
    EXPECT_EQ(first.failure().kind, c.kind) << c.name;
    EXPECT_NE(describe(first.failure()).find(c.detail), std::string::npos) << c.name;
    ASSERT_TRUE(queued.outcome) << c.name;
    EXPECT_EQ(queued.failure().kind, c.kind) << c.name;
    EXPECT_FALSE(net.link->open) << c.name;
    EXPECT_GT(client.backoff().count(), 0) << c.name;
  }
}

// The only timer while connecting is the 2000 ms one, the first value in the options; when it
// fires, the request fails as a timeout.
TEST(NutClient, ASilentServerTimesOutWhileConnecting) {
  FakeNutTransport net;
  Client client(net, "h", 3493,
                ClientOptions{milliseconds{2000}, milliseconds{1000}, milliseconds{4000}});
  Catch first;
  client.send(kListUps, first.sink());
  EXPECT_EQ(net.fire_next_timer(), milliseconds{2000});
  EXPECT_EQ(first.failure().kind, ErrorKind::kTimeout);
  // The attempt that finishes after its time is dropped, not mistaken for a fresh one.
  net.accept();
  // The late connection is closed at once instead of being used.
  EXPECT_FALSE(net.link->open);
}

// The first attempt starts at once, and each later one waits on a timer first. Each wait doubles
// the last, starting at 1000 ms, which gives 1000, 2000 and 4000. A reply then sets the delay back
// to zero.
TEST(NutClient, RetriesWithADoublingCappedDelayAndResetsOnAReply) {
  FakeNutTransport net;
  Client client(net, "h", 3493,
                ClientOptions{milliseconds{5000}, milliseconds{1000}, milliseconds{4000}});
  std::vector<milliseconds> waits;
  for (int i = 0; i < 4; ++i) {
    Catch c;
    client.send(kListUps, c.sink());
    // With no attempt waiting, the client is sitting out its delay; firing the timer starts the
    // attempt and records how long the wait was.
    if (!net.attempt_waiting()) waits.push_back(net.fire_next_timer());
    net.refuse("Connection refused");
    ASSERT_TRUE(c.outcome);
    EXPECT_EQ(c.failure().kind, ErrorKind::kUnreachable);
    EXPECT_NE(describe(c.failure()).find("Connection refused"), std::string::npos);
  }
  EXPECT_EQ(waits, (std::vector<milliseconds>{milliseconds{1000}, milliseconds{2000},
                                              milliseconds{4000}}));
  Catch ok;
  client.send(kListUps, ok.sink());
  net.fire_next_timer();
  net.accept();
  net.deliver("BEGIN LIST UPS\nEND LIST UPS\n");
  ASSERT_TRUE(ok.outcome);
  EXPECT_TRUE(std::holds_alternative<Reply>(*ok.outcome));
  EXPECT_EQ(client.backoff().count(), 0);
}

// The first callback destroys the client. The second callback must never run, though the next
// reply has already started in the same bytes, and the connection closes along with the client.
TEST(NutClient, AClientDestroyedInItsOwnCallbackStopsCleanly) {
  FakeNutTransport net;
  auto client = std::make_unique<Client>(net, "h", 3493);
  int calls = 0;
  client->send(kListUps, [&](Outcome) {
    ++calls;
    client.reset();
  });
  client->send(kListUps, [&](Outcome) { ++calls; });
  net.accept();
  net.deliver("BEGIN LIST UPS\nEND LIST UPS\nBEGIN LIST UPS\n");
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(net.link->open);
}

}  // namespace
}  // namespace sai::nut
