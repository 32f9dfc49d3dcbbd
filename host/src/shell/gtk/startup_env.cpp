/*
 * Sets each switch that is absent from the environment and records the names it set, so that
 * startup_environment_set_here can report them.
 */
#include "shell/gtk/startup_env.h"

#include <glib.h>

#include <array>
#include <cstddef>
#include <utility>

namespace sai::gtk {
namespace {

constexpr std::array<std::pair<const char*, const char*>, 2> kSwitches{{
    {"GDK_GL", "disable"},
    {"WEBKIT_DISABLE_DMABUF_RENDERER", "1"},
}};

// Holds pointers to the string literals in kSwitches, which last for the whole program.
std::array<const char*, kSwitches.size()> g_set_here{};
std::size_t g_set_count = 0;

}  // namespace

void apply_startup_environment() {
  for (const auto& [name, value] : kSwitches)
    if (!g_getenv(name) && g_setenv(name, value, TRUE) && g_set_count < g_set_here.size())
      g_set_here[g_set_count++] = name;
}

std::span<const char* const> startup_environment_set_here() {
  return {g_set_here.data(), g_set_count};
}

}  // namespace sai::gtk
