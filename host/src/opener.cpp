/*
 * Implements the opener and app plug-ins' calls. OpenerPlugin::call dispatches three operations
 * and answers each through the reply sink, at once for open_url and open_path, and from a later
 * callback for reveal_item_in_dir. Every argument is checked before any SystemOpener call. Texts
 * go through text_arg, a named program through the allow-list, URLs through normalisation and the
 * window's URL scope, and paths through the path scope, the absolute-path test and the existence
 * test. An unknown operation returns false without calling the sink.
 */
#include "opener.h"

#include <algorithm>
#include <filesystem>

#include "config.h"
#include "page_scripts.h"
#include "profile.h"
#include "quote_text.h"
#include "url_scope.h"

namespace sai {
namespace {

std::string command_text(std::string_view command) { return "command " + quote_text(command); }

// A text argument, or an error naming the command and the key.
Result<std::string> text_arg(const nlohmann::json& args, std::string_view command,
                             std::string_view key) {
  const auto value = args.find(key);
  if (value == args.end()) return Error{command_text(command) + ": missing key " + quote_text(key)};
  if (!value->is_string())
    return Error{command_text(command) + ": key " + quote_text(key) + " must be a text"};
  return value->get<std::string>();
}

// A named program is refused unless the allow-list names it.
Status check_program(const nlohmann::json& args, std::string_view command) {
  // An absent or null "with" means the system's default handler and passes. Any named program is
  // refused, since the allow-list returned below is empty.
  const auto with = args.find("with");
  if (with == args.end() || with->is_null()) return ok_status();
  if (!with->is_string()) return Error{command_text(command) + ": key \"with\" must be a text"};
  const auto allowed = opener_program_allow_list();
  if (std::find(allowed.begin(), allowed.end(), with->get<std::string>()) == allowed.end())
    return Error{command_text(command) + ": opening with the program " +
                 quote_text(with->get<std::string>()) + " is not allowed"};
  return ok_status();
}

Status check_local_path(const std::string& path, std::string_view command) {
  // A NUL byte is refused before the filesystem sees the path; relative paths are refused as well.
  if (path.find('\0') != std::string::npos || !std::filesystem::path(path).is_absolute())
    return Error{command_text(command) + ": " + quote_text(path) + " is not an absolute path"};
  std::error_code error;
  // The error_code overload returns false on an error such as missing permission, so an
  // inaccessible location also reads as not existing.
  if (!std::filesystem::exists(path, error))
    return Error{command_text(command) + ": " + quote_text(path) + " does not exist"};
  return ok_status();
}

// Turns a system status into the plug-in reply: its error, or JSON null on success.
Reply done(Status status) {
  if (!status) return status.error();
  return nlohmann::json(nullptr);
}

constexpr std::string_view kOpenUrl = "plugin:opener|open_url";
constexpr std::string_view kReveal = "plugin:opener|reveal_item_in_dir";
constexpr std::string_view kOpenPath = "plugin:opener|open_path";

}  // namespace

std::span<const std::string_view> opener_program_allow_list() { return {}; }

std::vector<std::string_view> OpenerPlugin::page_scripts() const {
  std::vector<std::string_view> scripts{opener_api_script()};
  if (link_click_script_) scripts.push_back(link_click_script());
  return scripts;
}

bool OpenerPlugin::call(std::string_view operation, const nlohmann::json& args,
                        const CallContext& context, ReplySink& done) {
  if (operation == "open_url") {
    done(open_url(args, context));
  } else if (operation == "reveal_item_in_dir") {
    // The caller's sink is moved into the operation, leaving the caller's copy empty, because the
    // reply comes from a callback after show_in_file_manager answers.
    reveal_item_in_dir(args, std::move(done));
  } else if (operation == "open_path") {
    done(open_path(args, context));
  } else {
    return false;
  }
  return true;
}

// The scope is matched against the normalised form, and the same form goes to the system: a
// string that parses one way for the check and another way for the launch never gets through.
Reply OpenerPlugin::open_url(const nlohmann::json& args, const CallContext& context) {
  auto url = text_arg(args, kOpenUrl, "url");
  if (!url) return url.error();
  auto normalised = normalise_url(url.value());
  if (!normalised)
    return Error{command_text(kOpenUrl) + ": the URL " + quote_text(url.value()) +
                 " is refused: " + normalised.error().message};
  if (!url_in_scope(normalised.value(), context.permissions.url_scope(context.window)))
    return Error{command_text(kOpenUrl) + ": the URL " + quote_text(normalised.value()) +
                 " is not in the allowed scope"};
  // The program check runs only after the URL has passed the scope check, so a URL outside the
  // scope is reported first.
  if (auto program = check_program(args, kOpenUrl); !program) return program.error();
  return done(system_->open_uri(normalised.value()));
}

void OpenerPlugin::reveal_item_in_dir(const nlohmann::json& args, ReplySink reply) {
  std::vector<std::string> paths;
  // When present, "paths" must be a non-empty list of texts; otherwise a single "path" text is
  // required. Every path must pass check_local_path before the file manager is asked.
  if (args.contains("paths")) {
    const auto& list = args["paths"];
    if (!list.is_array() || list.empty() ||
        !std::all_of(list.begin(), list.end(), [](const auto& p) { return p.is_string(); }))
      return reply(Error{command_text(kReveal) + ": key \"paths\" must be a list of texts"});
    for (const auto& p : list) paths.push_back(p.get<std::string>());
  } else {
    auto path = text_arg(args, kReveal, "path");
    if (!path) return reply(path.error());
    paths.push_back(path.value());
  }
  for (const auto& path : paths)
    if (auto checked = check_local_path(path, kReveal); !checked) return reply(checked.error());
  // Only when the file manager cannot show the items: open the folder that holds the first one.
  const std::string folder = std::filesystem::path(paths.front()).parent_path().string();
  system_->show_in_file_manager(
      std::move(paths), [system = system_, folder, reply = std::move(reply)](Status shown) {
        reply(shown ? Reply(nlohmann::json(nullptr)) : done(system->open_folder(folder)));
      });
}

Reply OpenerPlugin::open_path(const nlohmann::json& args, const CallContext& context) {
  auto path = text_arg(args, kOpenPath, "path");
  if (!path) return path.error();
  // The path is matched against the path scope as given, before it is tested for being absolute
  // and existing.
  if (!url_in_scope(path.value(), context.permissions.path_scope(context.window)))
    return Error{command_text(kOpenPath) + ": the path " + quote_text(path.value()) +
                 " is not in the allowed scope"};
  if (auto program = check_program(args, kOpenPath); !program) return program.error();
  if (auto checked = check_local_path(path.value(), kOpenPath); !checked) return checked.error();
  return done(system_->open_path(path.value()));
}

bool AppInfoPlugin::call(std::string_view operation, const nlohmann::json&, const CallContext&,
                         ReplySink& done) {
  if (operation == "name") {
    done(nlohmann::json(std::string(app_config().product_name)));
  } else if (operation == "version") {
    done(nlohmann::json(std::string(app_config().version)));
  } else if (operation == "profile") {
    // profile answers with the object {"kept": ...}, from profile_keeps_data for the profile
    // directory of the configured identifier.
    done(nlohmann::json{{"kept", profile_keeps_data(profile_dir(app_config().identifier))}});
  } else {
    return false;
  }
  return true;
}

}  // namespace sai
