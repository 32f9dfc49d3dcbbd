// Whether the profile keeps what the page stores: a folder that can take a file keeps it (and
// is made when missing); a folder that cannot exist does not, and no probe file is left behind.
#include "profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

fs::path scratch(const char* name) {
  const fs::path dir = fs::temp_directory_path() /
                       (std::string("profile_test_") + name + "_" +
                        std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(dir);
  return dir;
}

TEST(Profile, AWritableFolderKeepsDataAndIsMadeWhenMissing) {
  const fs::path root = scratch("writable");
  const fs::path dir = root / "data" / "com.example.app";
  EXPECT_TRUE(sai::profile_keeps_data(dir));
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_TRUE(fs::is_empty(dir)) << "the probe file is removed";
  fs::remove_all(root);
}

// A file where a folder of the path should be: no user, not even root, can write below it.
TEST(Profile, AFolderThatCannotBeMadeKeepsNothing) {
  const fs::path root = scratch("blocked");
  fs::create_directories(root);
  std::ofstream(root / "data") << "a file, not a folder";
  EXPECT_FALSE(sai::profile_keeps_data(root / "data" / "com.example.app"));
  fs::remove_all(root);
}

TEST(Profile, LivesInTheUserDataFolderUnderTheIdentifier) {
  EXPECT_EQ(sai::profile_dir("com.example.app").filename(), "com.example.app");
}

}  // namespace
