/*
 * Talks to one NUT server through a Transport and sends queued requests strictly one at a time.
 * send appends to the queue, and pump picks the next step: open a connection (at once or after the
 * backoff timer), or write the head request once connected. Received bytes pass through splitter_
 * into lines and then through reader_ until finish_head pops the head and calls its callback. A
 * connection fault instead fails the whole queue and grows the backoff. One timer_ bounds both a
 * connection attempt and each reply.
 */
#include "nut_client.h"

#include <algorithm>
#include <vector>

namespace sai::nut {

Client::Client(Transport& transport, std::string host, std::uint16_t port, ClientOptions options)
    : transport_(transport), host_(std::move(host)), port_(port), options_(options) {}

Client::~Client() {
  *alive_ = false;
  disarm_timer();
  if (backoff_timer_) transport_.cancel_timer(*backoff_timer_);
}

void Client::send(Request request, Done done) {
  queue_.push_back(Pending{std::move(request), std::move(done)});
  pump();
}

void Client::pump() {
  // A connect under way or a pending backoff timer calls pump again by itself, so nothing more is
  // done here.
  if (queue_.empty() || connecting_ || waiting_backoff_) return;
  if (connection_) {
    // A present reader means the head request is already on the wire, and the next one goes out
    // only after finish_head resets it.
    if (!reader_) start_head();
    return;
  }
  if (backoff_.count() == 0) {
    connect();
    return;
  }
  waiting_backoff_ = true;
  // After two failures in a row backoff_ is 2000 ms (see grow_backoff), so the reconnect waits 2
  // s.
  backoff_timer_ = transport_.start_timer(backoff_, [this] {
    backoff_timer_.reset();
    waiting_backoff_ = false;
    if (!queue_.empty()) connect();
  });
}

void Client::connect() {
  connecting_ = true;
  arm_timer();
  // Each attempt gets a new number, and the open callback compares it with attempt_ so a result
  // for an earlier, timed-out attempt is ignored even while a newer one is under way.
  const std::uint64_t attempt = ++attempt_;
  Connection::Events events{[this](std::string_view bytes) { on_bytes(bytes); },
                            [this] { on_closed(); }};
  transport_.open(host_, port_, std::move(events),
                  [this, alive = alive_, attempt](std::unique_ptr<Connection> c, std::string e) {
                    // A late connection after a timeout, or after we are gone, is dropped.
                    if (!*alive || attempt != attempt_ || !connecting_) return;
                    on_opened(std::move(c), e);
                  });
}

void Client::on_opened(std::unique_ptr<Connection> connection, const std::string& error) {
  connecting_ = false;
  disarm_timer();
  if (!connection) {
    grow_backoff();
    fail_all(Failure{ErrorKind::kUnreachable, error});
    return;
  }
  connection_ = std::move(connection);
  // Bytes left over from a previous connection must not be glued onto this connection's first
  // line.
  splitter_.reset();
  pump();
}

void Client::start_head() {
  // The reader is built before the write, so bytes answering this request always find it in place.
  reader_.emplace(queue_.front().request);
  arm_timer();
  connection_->write(queue_.front().request.line() + "\n");
}

void Client::on_bytes(std::string_view bytes) {
  std::vector<std::string> lines;
  if (!splitter_.feed(bytes, lines)) {
    fail_connection(Failure{ErrorKind::kLineTooLong, {}});
    return;
  }
  // Callbacks run from finish_head or fail_connection may destroy this client or drop the
  // connection, so each line first checks both, and the remaining lines are then discarded.
  const auto alive = alive_;
  for (const std::string& line : lines) {
    if (!*alive || !connection_) return;
    // A line arriving with no request outstanding was sent unasked, which puts the stream out of
    // step.
    if (!reader_) {
      fail_connection(Failure{ErrorKind::kProtocol, line.substr(0, 80)});
      return;
    }
    switch (reader_->feed(line)) {
      case ReplyReader::State::kMore:
        break;
      case ReplyReader::State::kDone:
        finish_head(reader_->take_reply());
        break;
      case ReplyReader::State::kFailed:
        // A refusal leaves the connection usable; anything else leaves it out of step.
        if (reader_->failure().kind == ErrorKind::kServer)
          finish_head(reader_->failure());
        else
          fail_connection(reader_->failure());
        break;
    }
  }
}

void Client::on_closed() {
  // A close with a request outstanding is a failure. A close while idle only makes the next
  // request reconnect.
  const bool mid_request = reader_.has_value();
  connection_.reset();
  reader_.reset();
  splitter_.reset();
  disarm_timer();
  if (mid_request) {
    grow_backoff();
    fail_all(Failure{ErrorKind::kClosed, {}});
  } else {
    pump();
  }
}

void Client::finish_head(Outcome outcome) {
  disarm_timer();
  reader_.reset();
  // Only a real reply clears the backoff, and a server refusal (an ERR line) leaves it unchanged.
  if (std::holds_alternative<Reply>(outcome)) backoff_ = std::chrono::milliseconds{0};
  // The head leaves the queue before its callback runs, so a request sent from that callback
  // queues behind the rest.
  Pending head = std::move(queue_.front());
  queue_.pop_front();
  const auto alive = alive_;
  head.done(std::move(outcome));
  if (*alive) pump();
}

void Client::fail_connection(Failure failure) {
  connection_.reset();
  reader_.reset();
  splitter_.reset();
  disarm_timer();
  grow_backoff();
  fail_all(failure);
}

void Client::fail_all(const Failure& failure) {
  std::deque<Pending> failed;
  // Swapping first means that requests sent from within a callback land in the fresh queue and are
  // not failed by this loop, and pump then sends them after the backoff.
  failed.swap(queue_);
  const auto alive = alive_;
  for (Pending& p : failed) {
    p.done(failure);
    if (!*alive) return;
  }
  pump();
}

void Client::grow_backoff() {
  // From zero it starts at first_backoff and then doubles up to max_backoff. With the defaults it
  // goes 1000, 2000, 4000 … 32000, then 60000 ms instead of 64000.
  backoff_ =
      backoff_.count() == 0 ? options_.first_backoff : std::min(backoff_ * 2, options_.max_backoff);
}

void Client::arm_timer() {
  disarm_timer();
  timer_ = transport_.start_timer(options_.request_timeout, [this] {
    // Cleared before on_timeout, so disarm_timer does not try to cancel a timer that has already
    // fired.
    timer_.reset();
    on_timeout();
  });
}

void Client::disarm_timer() {
  if (timer_) transport_.cancel_timer(*timer_);
  timer_.reset();
}

void Client::on_timeout() {
  std::string what = queue_.empty() ? std::string("connecting") : queue_.front().request.line();
  if (connecting_) {
    // fail_connection leaves connecting_ alone, so it is cleared here to make the open callback
    // drop a connection that arrives after this timeout.
    connecting_ = false;
    what = "connecting";
  }
  fail_connection(Failure{ErrorKind::kTimeout, what});
}

}  // namespace sai::nut
