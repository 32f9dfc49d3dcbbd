// Resolves the capability files (which window gets which permission sets) against the set
// definitions into the flat per-window permission list that the host compiles in.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace capability_resolver {

struct Grant {
  std::vector<std::string> commands;
  std::vector<std::string> url_scope;
  std::vector<std::string> path_scope;
};

// window label -> what it may call. Throws build_tools::BuildError on an unknown set or command
// form, a capability without windows, or malformed JSON.
std::map<std::string, Grant> resolve(const std::string& sets_json,
                                     const std::vector<std::string>& capability_jsons);

std::string table_source(const std::map<std::string, Grant>& grants);

}  // namespace capability_resolver
