// Resolving host/capabilities/ into the per-window permission list.
#include "capability_resolver.h"

#include <gtest/gtest.h>

#include "build_io.h"

namespace {

using capability_resolver::resolve;

TEST(CapabilityResolver, ResolvesTheShippedGrantOfWindowMain) {
  // The folder comes from the build as a macro, so the test reads the capability files that ship.
  const std::string dir = SAI_CAPABILITIES_DIR;
  // The first argument holds the permission sets. The second holds one text per capability file,
  // and those files may name the sets.
  const auto grants = resolve(build_tools::read_file(dir + "/sets.json", "sets"),
                              {build_tools::read_file(dir + "/main.json", "capability")});
  // Only the main window is granted anything.
  ASSERT_EQ(grants.size(), 1u);
  const auto& main = grants.at("main");
  EXPECT_EQ(main.commands,
            (std::vector<std::string>{"plugin:app|name", "plugin:app|version", "plugin:app|profile",
                                      "plugin:opener|open_url", "plugin:nut|add_server",
                                      "plugin:nut|remove_server", "plugin:nut|set_language",
                                      "plugin:nut|set_model", "plugin:nut|events"}));
  EXPECT_EQ(main.url_scope,
            (std::vector<std::string>{"mailto:*", "tel:*", "http://*", "https://*"}));
  EXPECT_TRUE(main.path_scope.empty());
}

TEST(CapabilityResolver, MergesGrantsAndStopsOnUnknownPermissions) {
  const std::string sets =
      R"({"a:default": {"commands": ["plugin:a|x"], "url_scope": ["https://*"]}})";
  const auto grants =
      resolve(sets, {R"({"windows": ["w"], "permissions": ["a:default"]})",
                     R"({"windows": ["w", "v"], "permissions": ["plugin:a|y", "a:default"]})"});
  // A window's lists follow the order in which entries first appear across capabilities, and a set
  // granted twice adds its entries only once. w gets x, then y, while v, named only in the second
  // file, gets y before x.
  EXPECT_EQ(grants.at("w").commands, (std::vector<std::string>{"plugin:a|x", "plugin:a|y"}));
  EXPECT_EQ(grants.at("w").url_scope, (std::vector<std::string>{"https://*"}));
  EXPECT_EQ(grants.at("v").commands, (std::vector<std::string>{"plugin:a|y", "plugin:a|x"}));

  const struct {
    std::string capability, error;
  } cases[] = {
      {R"({"windows": ["w"], "permissions": ["b:default"]})", "unknown permission \"b:default\""},
      {R"({"windows": [], "permissions": ["a:default"]})", "grants nothing"},
      {R"({"windows": "w", "permissions": []})", "must be a list"},
      {R"(not json)", "not a JSON object"},
  };
  for (const auto& c : cases) {
    try {
      resolve(sets, {c.capability});
      // Reached only when resolve returns instead of throwing a BuildError.
      ADD_FAILURE() << c.capability;
    } catch (const build_tools::BuildError& error) {
      EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
    }
  }
}

}  // namespace
