/*
 * Implements the text side of the NUT protocol: failure messages and reason words, word splitting
 * with NUT's quoting, quoting of names, cutting bytes into lines, and request lines. A ReplyReader
 * serves a single request. feed takes one line at a time and answers kMore until the reply is
 * complete (kDone) or wrong (kFailed, with failure_ set). A list reply is checked for its BEGIN
 * line and then for each entry up to the matching END line, with limits on entries and bytes.
 */
#include "nut_protocol.h"

#include <cctype>

namespace sai::nut {
namespace {

constexpr std::size_t kShownDetail = 80;

// At most 80 characters are kept, each non-printing byte becomes '?', and "..." marks a cut. A
// 100-character line shows as its first 80 followed by "...".
std::string shortened(std::string_view text) {
  std::string out;
  for (const char c : text.substr(0, kShownDetail))
    out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
  if (text.size() > kShownDetail) out += "...";
  return out;
}

bool is_version_number(std::string_view text) {
  // Digits and dots, starting with a digit: "1.3" passes, while ".3" and "1.3a" do not.
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return false;
  for (const char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return false;
  return true;
}

}  // namespace

std::string describe(const Failure& failure) {
  switch (failure.kind) {
    case ErrorKind::kUnreachable:
      return "server unreachable (" + failure.detail + ")";
    case ErrorKind::kClosed:
      return "the server closed the connection before its reply was complete";
    case ErrorKind::kTimeout:
      return "no complete reply in time (" + failure.detail + ")";
    case ErrorKind::kLineTooLong:
      return "the server sent a line longer than 64 KiB: not a NUT server";
    case ErrorKind::kTooLarge:
      return "the server's list is larger than the client keeps (" + failure.detail + ")";
    case ErrorKind::kProtocol:
      return "the server does not speak NUT (it replied '" + failure.detail + "')";
    case ErrorKind::kServer:
      return "the server refused: " + failure.detail;
  }
  // Reached only for a kind outside the listed ones.
  return failure.detail;
}

std::string_view reason_word(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::kUnreachable:
      return "unreachable";
    case ErrorKind::kClosed:
      return "closed";
    case ErrorKind::kTimeout:
      return "timeout";
    case ErrorKind::kLineTooLong:
      return "line_too_long";
    case ErrorKind::kTooLarge:
      return "too_large";
    case ErrorKind::kProtocol:
      return "protocol";
    case ErrorKind::kServer:
      return "server";
  }
  // An unlisted kind reads as a protocol fault.
  return "protocol";
}

// Words are separated by spaces or tabs. An unclosed quote or a trailing backslash makes the line
// unreadable (nullopt), and an empty line gives no words.
std::optional<std::vector<std::string>> split_words(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    std::string word;
    // Inside quotes, a backslash takes the next character as is and a quote ends the word. For VAR
    // ups "ups.status" "OL CHRG" the words are VAR, ups, ups.status and OL CHRG, and "" gives an
    // empty word.
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          if (i == line.size()) return std::nullopt;
          word += line[i++];
        } else {
          word += c;
        }
      }
      if (!closed) return std::nullopt;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
        if (line[i] == '\\') {
          if (++i == line.size()) return std::nullopt;
        }
        word += line[i++];
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}

// Mirrors split_words' quoting: a quote or backslash gets a backslash before it.
std::string quote(std::string_view word) {
  std::string out = "\"";
  for (const char c : word) {
    if (c == '"' || c == '\\') out += '\\';
    // A line break inside a name would end our request early and start another one.
    out += (c == '\n' || c == '\r') ? ' ' : c;
  }
  return out + "\"";
}

std::string server_key(std::string_view host, std::uint16_t port) {
  // A host containing a colon is taken as IPv6 and bracketed so the port stays apart: ("::1",
  // 3493) gives "[::1]:3493", and ("nas", 3493) gives "nas:3493".
  const bool v6 = host.find(':') != std::string_view::npos;
  const std::string name = v6 ? "[" + std::string(host) + "]" : std::string(host);
  return name + ":" + std::to_string(port);
}

bool LineSplitter::feed(std::string_view bytes, std::vector<std::string>& lines) {
  // partial_ carries an unfinished line from one call to the next. The limit is checked before
  // appending, so partial_ never exceeds kMaxLineBytes, and false reports that a line grew past
  // it.
  while (!bytes.empty()) {
    const std::size_t newline = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, newline);
    if (partial_.size() + piece.size() > kMaxLineBytes) return false;
    partial_.append(piece);
    if (newline == std::string_view::npos) return true;
    // A CR before the LF is dropped, so CRLF and LF endings read alike.
    if (!partial_.empty() && partial_.back() == '\r') partial_.pop_back();
    lines.push_back(std::move(partial_));
    partial_.clear();
    bytes.remove_prefix(newline + 1);
  }
  return true;
}

std::string Request::line() const {
  switch (kind) {
    case Kind::kVersion:
      return "VER";
    case Kind::kNetVersion:
      return "NETVER";
    case Kind::kListUps:
      return "LIST UPS";
    case Kind::kListVar:
      // Names are always quoted, so spaces or quotes in them cannot split the command.
      return "LIST VAR " + quote(unit);
    case Kind::kGetVar:
      return "GET VAR " + quote(unit) + " " + quote(variable);
  }
  return {};
}

ReplyReader::State ReplyReader::fail(ErrorKind kind, std::string detail) {
  failure_ = Failure{kind, std::move(detail)};
  return State::kFailed;
}

std::string ReplyReader::list_head() const {
  return request_.kind == Request::Kind::kListUps ? "UPS" : "VAR";
}

ReplyReader::State ReplyReader::feed(const std::string& line) {
  const auto words = split_words(line);
  if (!words) return fail(ErrorKind::kProtocol, shortened(line));
  // An ERR line ends any reply, whether at its first line or within a list. Its second word, or
  // "ERR" when there is none, becomes the detail.
  if (!words->empty() && (*words)[0] == "ERR")
    return fail(ErrorKind::kServer, words->size() > 1 ? (*words)[1] : "ERR");
  return in_list_ ? list_line(*words, line) : first_line(*words, line);
}

ReplyReader::State ReplyReader::first_line(const std::vector<std::string>& words,
                                           const std::string& line) {
  using Kind = Request::Kind;
  switch (request_.kind) {
    case Kind::kVersion:
      // Any non-empty first line is taken as the version, except one starting with HTTP/, which
      // means a web server answered.
      if (line.rfind("HTTP/", 0) == 0 || line.empty()) break;
      reply_.value = line;
      return State::kDone;
    case Kind::kNetVersion:
      if (words.size() != 1 || !is_version_number(words[0])) break;
      reply_.value = words[0];
      return State::kDone;
    case Kind::kListUps:
    case Kind::kListVar: {
      // LIST UPS needs BEGIN LIST UPS, while LIST VAR needs exactly BEGIN LIST VAR followed by the
      // unit asked for.
      const bool begins =
          words.size() >= 3 && words[0] == "BEGIN" && words[1] == "LIST" &&
          words[2] == list_head() &&
          (request_.kind == Kind::kListUps || (words.size() == 4 && words[3] == request_.unit));
      if (!begins) break;
      in_list_ = true;
      return State::kMore;
    }
    case Kind::kGetVar:
      // The reply must repeat the unit and the variable asked for, followed by the value.
      if (words.size() != 4 || words[0] != "VAR" || words[1] != request_.unit ||
          words[2] != request_.variable)
        break;
      reply_.value = words[3];
      return State::kDone;
  }
  return fail(ErrorKind::kProtocol, shortened(line));
}

ReplyReader::State ReplyReader::list_line(const std::vector<std::string>& words,
                                          const std::string& line) {
  const bool ups = request_.kind == Request::Kind::kListUps;
  if (words.size() >= 3 && words[0] == "END" && words[1] == "LIST" && words[2] == list_head())
    return State::kDone;
  // Entries are UPS, name, description, or VAR, unit, name, value for the unit asked for. The last
  // two words become the entry, such as (battery.charge, 100).
  const bool entry = ups ? (words.size() == 3 && words[0] == "UPS")
                         : (words.size() == 4 && words[0] == "VAR" && words[1] == request_.unit);
  if (!entry) return fail(ErrorKind::kProtocol, shortened(line));
  // The count is checked before adding, so a list holds at most kMaxListEntries entries, and
  // bytes_ sums line lengths without their line ends.
  if (reply_.entries.size() >= kMaxListEntries)
    return fail(ErrorKind::kTooLarge, "more than " + std::to_string(kMaxListEntries) + " entries");
  bytes_ += line.size();
  if (bytes_ > kMaxReplyBytes) return fail(ErrorKind::kTooLarge, "more than 8 MiB");
  reply_.entries.emplace_back(words[words.size() - 2], words.back());
  return State::kMore;
}

}  // namespace sai::nut
