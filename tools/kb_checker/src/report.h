// Collects the checker's findings: every breach with its JSON path and what
// was expected, families still waiting for content, and how much was checked.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace kb {

class Report {
 public:
  explicit Report(std::ostream& out) : out_(out) {}

  // Counts one check; on failure prints "<path>: expected <what>" and keeps it.
  bool expect(bool ok, std::string_view path, std::string_view what);
  void breach(std::string_view path, std::string_view what);
  void pending(std::string_view path, std::string_view what);
  void count(std::string_view noun, std::size_t n = 1);

  [[nodiscard]] std::size_t checks() const { return checks_; }
  [[nodiscard]] std::size_t breaches() const { return breaches_; }
  [[nodiscard]] std::size_t pendings() const { return pending_; }
  [[nodiscard]] std::string summary() const;

 private:
  std::ostream& out_;
  std::size_t checks_ = 0;
  std::size_t breaches_ = 0;
  std::size_t pending_ = 0;
  std::vector<std::pair<std::string, std::size_t>> counted_;
};

}  // namespace kb
