/*
 * Builds the profile path under GLib's user data folder and tests whether the profile keeps data
 * by writing a small probe file there and removing it.
 */
#include "profile.h"

#include <glib.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <system_error>

namespace sai {

std::filesystem::path profile_dir(std::string_view identifier) {
  return std::filesystem::path(g_get_user_data_dir()) / std::string(identifier);
}

bool profile_keeps_data(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) return false;
  // The process id in the name gives each process its own probe file.
  const auto probe = dir / (".write-probe-" + std::to_string(getpid()));
  bool written = false;
  {
    std::ofstream file(probe, std::ios::binary | std::ios::trunc);
    written = file && (file << "probe") && file.flush();
  }
  std::filesystem::remove(probe, error);
  return written;
}

}  // namespace sai
