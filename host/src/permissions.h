// Which plug-in operations each window may call, resolved at build time from
// host/capabilities/ (generated). Application commands are not subject to it.
#pragma once

#include <span>
#include <string_view>

namespace sai {

struct WindowPermissions {
  std::string_view window;
  std::span<const std::string_view> commands;    // e.g. "plugin:opener|open_url"
  std::span<const std::string_view> url_scope;   // patterns for the opener's URLs
  std::span<const std::string_view> path_scope;  // patterns for the opener's files and folders
};

class PermissionList {
 public:
  explicit PermissionList(std::span<const WindowPermissions> windows) : windows_(windows) {}

  bool allows(std::string_view window, std::string_view command) const;
  // Empty for a window that is not listed: nothing is in scope.
  std::span<const std::string_view> url_scope(std::string_view window) const;
  std::span<const std::string_view> path_scope(std::string_view window) const;

 private:
  const WindowPermissions* find(std::string_view window) const;
  std::span<const WindowPermissions> windows_;
};

// The list resolved from host/capabilities/ at build time.
std::span<const WindowPermissions> resolved_permissions();

}  // namespace sai
