/*
 * Looks up a window label's entry by a linear search over the entries and answers from it which
 * commands the window may call and which URL and path patterns are in scope. A window with no
 * entry gets no command and empty scopes.
 */
#include "permissions.h"

#include <algorithm>

namespace sai {

const WindowPermissions* PermissionList::find(std::string_view window) const {
  const auto it = std::find_if(windows_.begin(), windows_.end(),
                               [window](const WindowPermissions& w) { return w.window == window; });
  // The first entry with a matching label wins, so later entries with the same label are never
  // read.
  return it == windows_.end() ? nullptr : &*it;
}

bool PermissionList::allows(std::string_view window, std::string_view command) const {
  const WindowPermissions* grant = find(window);
  return grant && std::find(grant->commands.begin(), grant->commands.end(), command) !=
                      grant->commands.end();
}

std::span<const std::string_view> PermissionList::url_scope(std::string_view window) const {
  const WindowPermissions* grant = find(window);
  return grant ? grant->url_scope : std::span<const std::string_view>{};
}

std::span<const std::string_view> PermissionList::path_scope(std::string_view window) const {
  const WindowPermissions* grant = find(window);
  return grant ? grant->path_scope : std::span<const std::string_view>{};
}

}  // namespace sai
