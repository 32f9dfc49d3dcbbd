// What the user told the application about connected units, kept in the profile so that the
// window and the command-line check agree: the model picked for a unit its server does not name
// recognisably (by "server/unit"), and the language last chosen in the window, which the check
// speaks when no --lang is given.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace sai::nut {

struct UnitChoices {
  static constexpr std::size_t kMaxModels = 4096;

  std::string lang;                           // es, en or pt; empty when never chosen
  std::map<std::string, std::string> models;  // unit_key -> the catalogue's reference

  std::optional<std::string> model_for(const std::string& server, const std::string& unit) const;
};

// "host:port/unit": a unit name cannot hold a slash in NUT, so the key is unambiguous.
std::string unit_key(const std::string& server, const std::string& unit);

// The file beside the web view's storage in the profile.
std::filesystem::path choices_file(const std::filesystem::path& profile);

// What the file holds; a missing, unreadable or malformed file, or an entry that is not text,
// reads as nothing chosen (what it held cannot be trusted, and nothing else depends on it).
UnitChoices load_choices(const std::filesystem::path& file);

// Written whole to a temporary file and renamed over the old one, so a crash never leaves half;
// false when the profile cannot keep it.
bool save_choices(const std::filesystem::path& file, const UnitChoices& choices);

}  // namespace sai::nut
