// The opener plug-in: open a URL with the system's default handler, reveal items in the file
// manager, open a file or folder with its default program. URLs and paths are checked against
// the calling window's scopes here; the system calls themselves sit behind SystemOpener.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "application.h"
#include "result.h"

namespace sai {

class SystemOpener {
 public:
  using StatusSink = std::function<void(Status)>;

  virtual ~SystemOpener() = default;
  virtual Status open_uri(const std::string& uri) = 0;
  // The file manager may take seconds to start: it answers through `done`, after this returns
  // when it has to wait, so the window never blocks on it.
  virtual void show_in_file_manager(std::vector<std::string> paths, StatusSink done) = 0;
  virtual Status open_folder(const std::string& path) = 0;
  virtual Status open_path(const std::string& path) = 0;
};

// Programs that a page may name to open a URL or path with. Empty: a page must not choose what
// runs on the machine, so only the system's default handler is ever used.
std::span<const std::string_view> opener_program_allow_list();

class OpenerPlugin : public Plugin {
 public:
  OpenerPlugin(std::shared_ptr<SystemOpener> system, bool link_click_script)
      : system_(std::move(system)), link_click_script_(link_click_script) {}

  std::string_view name() const override { return "opener"; }
  std::vector<std::string_view> page_scripts() const override;
  bool call(std::string_view operation, const nlohmann::json& args, const CallContext& context,
            ReplySink& done) override;

 private:
  Reply open_url(const nlohmann::json& args, const CallContext& context);
  void reveal_item_in_dir(const nlohmann::json& args, ReplySink done);
  Reply open_path(const nlohmann::json& args, const CallContext& context);

  std::shared_ptr<SystemOpener> system_;
  bool link_click_script_;
};

// The shell's read-only application queries: name, version, and whether the profile keeps what
// the page stores.
class AppInfoPlugin : public Plugin {
 public:
  std::string_view name() const override { return "app"; }
  bool call(std::string_view operation, const nlohmann::json& args, const CallContext& context,
            ReplySink& done) override;
};

}  // namespace sai
