// A system opener that accepts every request and does nothing, for tests that need an
// application but never look at what reaches the desktop.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "opener.h"

namespace sai::test_support {

class NullOpener : public SystemOpener {
 public:
  Status open_uri(const std::string&) override { return ok_status(); }
  void show_in_file_manager(std::vector<std::string>, StatusSink done) override {
    done(ok_status());
  }
  Status open_folder(const std::string&) override { return ok_status(); }
  Status open_path(const std::string&) override { return ok_status(); }
};

}  // namespace sai::test_support
