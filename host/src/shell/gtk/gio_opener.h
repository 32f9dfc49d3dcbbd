// The opener's system calls on a freedesktop desktop: GIO's default handler for a URI (no shell
// involved) and the FileManager1 D-Bus interface, called asynchronously from the event loop.
#pragma once

#include "opener.h"

namespace sai::gtk {

class GioOpener : public SystemOpener {
 public:
  Status open_uri(const std::string& uri) override;
  void show_in_file_manager(std::vector<std::string> paths, StatusSink done) override;
  Status open_folder(const std::string& path) override;
  Status open_path(const std::string& path) override;
};

}  // namespace sai::gtk
