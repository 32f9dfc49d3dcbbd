// Small helpers shared by the build-time tools: whole-file reads and writes, Base64.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace build_tools {

// Every failure of a build tool is one of these; the tool's main prints it and exits non-zero.
struct BuildError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string read_file(const std::filesystem::path& path, std::string_view what);
void write_file(const std::filesystem::path& path, std::string_view content);
std::string base64(std::string_view bytes);

}  // namespace build_tools
