/*
 * Turns an optional address-space limit into the one-line reason the engine cannot start, or
 * nothing when there is no limit or it reaches kEngineAddressSpace.
 */
#include "address_space.h"

namespace sai {

std::optional<std::string> address_space_shortfall(std::optional<std::uint64_t> limit) {
  if (!limit || *limit >= kEngineAddressSpace) return std::nullopt;
  constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
  // Sizes are shown in whole MiB, rounded down: a 4 GiB limit reads 4096 MiB against 6144.
  return "the address-space limit (ulimit -v) of " + std::to_string(*limit / kMiB) +
         " MiB is below the " + std::to_string(kEngineAddressSpace / kMiB) +
         " MiB the web engine needs";
}

}  // namespace sai
