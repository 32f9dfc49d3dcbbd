/*
 * Report counts checks and breaches and writes one line per breach or pending item to the stream
 * it was given; summary builds the closing tally. A failed expect hands over to breach, which
 * counts both a check and a breach, so a failure is counted only once. count keeps named totals in
 * the order their nouns first appear.
 */
#include "report.h"

#include <ostream>

namespace kb {

bool Report::expect(bool ok, std::string_view path, std::string_view what) {
  if (!ok) {
    breach(path, what);
    return false;
  }
  ++checks_;
  return true;
}

void Report::breach(std::string_view path, std::string_view what) {
  ++checks_;
  ++breaches_;
  out_ << "BREACH " << path << ": expected " << what << '\n';
}

void Report::pending(std::string_view path, std::string_view what) {
  // Pending items raise neither the check count nor the breach count.
  ++pending_;
  out_ << "PENDING " << path << ": " << what << '\n';
}

void Report::count(std::string_view noun, std::size_t n) {
  // A linear search over a vector keeps nouns in first-use order for summary; a repeated noun adds
  // to its existing total.
  for (auto& [name, total] : counted_) {
    if (name == noun) {
      total += n;
      return;
    }
  }
  counted_.emplace_back(std::string(noun), n);
}

std::string Report::summary() const {
  std::string line = "kb_checker: " + std::to_string(checks_) + " checks over";
  const char* sep = " ";
  for (const auto& [name, total] : counted_) {
    line += sep + std::to_string(total) + ' ' + name;
    sep = ", ";
  }
  // Singular only for exactly one breach.
  line += "; " + std::to_string(breaches_) + (breaches_ == 1 ? " breach" : " breaches");
  line += ", " + std::to_string(pending_) + " pending";
  return line;
}

}  // namespace kb
