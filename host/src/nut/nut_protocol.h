// NUT's network line protocol, without sockets: splitting reply lines into words (quoted strings
// with backslash escapes), building the few read-only requests we ever send, and reading one
// request's reply (a single line, or a BEGIN/END LIST block) into values with bounded memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sai::nut {

// Every failure a server can cause ends as one of these, so each server shows its own message.
enum class ErrorKind {
  kUnreachable,  // no connection could be made
  kClosed,       // the server closed the connection before the reply was complete
  kTimeout,      // no complete reply within the request's time
  kLineTooLong,  // a line longer than kMaxLineBytes: an endless line or not a NUT server
  kTooLarge,     // a list with more entries or bytes than we keep
  kProtocol,     // a reply that is not NUT (garbage, an HTTP server on the port)
  kServer,       // an ERR line: the server understood and refused (unknown unit, ...)
};

struct Failure {
  ErrorKind kind;
  std::string detail;  // the ERR word, the offending line (shortened), ...
};

// One line for people: what went wrong with this server.
std::string describe(const Failure& failure);
// The kind as a word ("unreachable", "timeout", ...), by which the window says it in its language.
std::string_view reason_word(ErrorKind kind);

inline constexpr std::size_t kMaxLineBytes = 64 * 1024;
inline constexpr std::size_t kMaxListEntries = 10000;
inline constexpr std::size_t kMaxReplyBytes = 8 * 1024 * 1024;

// The words of a line; nullopt when a quote is left open or a backslash ends the line.
std::optional<std::vector<std::string>> split_words(std::string_view line);

// A word as the protocol writes it: in double quotes, with backslash before " and \.
std::string quote(std::string_view word);

// A server as the window, the check and their messages name it: "host:port", with an IPv6
// address in brackets so that its colons stay apart from the port's (parse_server reads it back).
std::string server_key(std::string_view host, std::uint16_t port);

// Cuts a byte stream into lines (LF, an optional CR before it dropped) and refuses a line that
// grows past kMaxLineBytes, so a server that never sends a newline costs bounded memory.
class LineSplitter {
 public:
  // Appends bytes; complete lines are appended to `lines`. False once a line is too long.
  bool feed(std::string_view bytes, std::vector<std::string>& lines);
  void reset() { partial_.clear(); }

 private:
  std::string partial_;
};

// The only requests this client sends. Nothing that logs in, writes or shuts a unit down.
struct Request {
  enum class Kind { kVersion, kNetVersion, kListUps, kListVar, kGetVar };
  Kind kind;
  std::string unit;
  std::string variable;

  // The request's line, without its newline; unit and variable names are quoted.
  std::string line() const;
};

// A reply: a list's name/value pairs (LIST UPS: unit and description; LIST VAR: variable and
// value), or a single value (VER, NETVER, GET VAR).
struct Reply {
  std::vector<std::pair<std::string, std::string>> entries;
  std::string value;
};

// Reads the lines of one request's reply. Feed lines until it says done or failed.
class ReplyReader {
 public:
  enum class State { kMore, kDone, kFailed };

  explicit ReplyReader(Request request) : request_(std::move(request)) {}
  State feed(const std::string& line);
  const Reply& reply() const { return reply_; }
  Reply take_reply() { return std::move(reply_); }
  const Failure& failure() const { return failure_; }

 private:
  State fail(ErrorKind kind, std::string detail);
  State first_line(const std::vector<std::string>& words, const std::string& line);
  State list_line(const std::vector<std::string>& words, const std::string& line);
  std::string list_head() const;

  Request request_;
  Reply reply_;
  Failure failure_{ErrorKind::kProtocol, {}};
  bool in_list_ = false;
  std::size_t bytes_ = 0;
};

}  // namespace sai::nut
