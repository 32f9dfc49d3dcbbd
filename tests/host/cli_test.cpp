// The command line: --help and --version win only when every argument is understood; any other
// argument is refused with one line that names it and points at --help.
#include "cli.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace sai {
namespace {

// Each row gives the arguments with the action and verbose flag they must yield: --help wins over
// --version in either order, a repeated --version is accepted, "--" alone still runs, and
// --verbose keeps its flag beside whatever action is chosen.
TEST(CommandLine, ReadsTheOptionsItKnows) {
  const struct {
    std::vector<std::string_view> args;
    CliAction action;
    // Defaults to false, so only the rows that pass --verbose need a third field.
    bool verbose = false;
  } cases[] = {
      {{}, CliAction::kRun},
      {{"--help"}, CliAction::kHelp},
      {{"-h"}, CliAction::kHelp},
      {{"--version"}, CliAction::kVersion},
      {{"--version", "--help"}, CliAction::kHelp},
      {{"--help", "--version"}, CliAction::kHelp},
      {{"--version", "--version"}, CliAction::kVersion},
      {{"--"}, CliAction::kRun},
      {{"--verbose"}, CliAction::kRun, true},
      {{"--verbose", "--help"}, CliAction::kHelp, true},
  };
  for (const auto& c : cases) {
    std::string label;
    // Each argument is followed by a space, so {"--version", "--help"} is traced as "--version
    // --help " and the empty row as an empty label.
    for (const auto arg : c.args) label += std::string(arg) + " ";
    SCOPED_TRACE(label);
    const auto line = parse_command_line(c.args);
    // ASSERT ends this case before value() is read from a failed parse, and prints the parser's
    // own message.
    ASSERT_TRUE(line.ok()) << line.error().message;
    EXPECT_EQ(line.value().action, c.action);
    EXPECT_EQ(line.value().verbose, c.verbose);
  }
}

// A word that starts with a dash and is not known is an "unknown option"; any other word is an
// "unexpected argument", and so are "-" alone and anything after "--". When several arguments are
// wrong, only the first is named.
TEST(CommandLine, RefusesWhatItDoesNotKnowInOneLineNamingIt) {
  const struct {
    std::vector<std::string_view> args;
    std::string line;
  } cases[] = {
      {{"--bogus"}, "sai-tools-orvane: unknown option '--bogus'; try 'sai-tools-orvane --help'"},
      {{"-x"}, "sai-tools-orvane: unknown option '-x'; try 'sai-tools-orvane --help'"},
      {{"--help=yes"},
       "sai-tools-orvane: unknown option '--help=yes'; try 'sai-tools-orvane --help'"},
      // A mistake after --help still fails: the user learns of it instead of getting the usage.
      {{"--help", "--bogus"},
       "sai-tools-orvane: unknown option '--bogus'; try 'sai-tools-orvane --help'"},
      {{"--version", "-v"}, "sai-tools-orvane: unknown option '-v'; try 'sai-tools-orvane --help'"},
      {{"--verbose=yes"},
       "sai-tools-orvane: unknown option '--verbose=yes'; try 'sai-tools-orvane --help'"},
      {{"manual.pdf"},
       "sai-tools-orvane: unexpected argument 'manual.pdf'; try 'sai-tools-orvane --help'"},
      {{"-"}, "sai-tools-orvane: unexpected argument '-'; try 'sai-tools-orvane --help'"},
      {{"--", "--help"},
       "sai-tools-orvane: unexpected argument '--help'; try 'sai-tools-orvane --help'"},
      {{"--bogus", "--other"},
       "sai-tools-orvane: unknown option '--bogus'; try 'sai-tools-orvane --help'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto action = parse_command_line(c.args);
    // ASSERT_FALSE keeps error() from being read when the parse succeeded.
    ASSERT_FALSE(action.ok());
    EXPECT_EQ(action.error().message, c.line);
  }
}

}  // namespace
}  // namespace sai
