// The per-user profile where the web view keeps the page's local storage (language, text size,
// recent diagnoses), and whether anything written there will be kept: an unwritable profile
// loses every setting silently, so the page is told and says so.
#pragma once

#include <filesystem>
#include <string_view>

namespace sai {

// $XDG_DATA_HOME/<identifier> (GLib's user data folder).
std::filesystem::path profile_dir(std::string_view identifier);

// Whether a file can be created in `dir` (made first when missing); nothing is left behind.
[[nodiscard]] bool profile_keeps_data(const std::filesystem::path& dir);

}  // namespace sai
