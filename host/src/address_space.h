// The web engine reserves a large range of address space when it starts and aborts without a
// word when it cannot; a process limit (ulimit -v) below what it needs is said in one line
// instead, before the engine is started.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sai {

// Measured with WebKitGTK 2.50 on Debian 12: the engine aborts at start below about 5.6 GiB of
// address space; the margin covers the web process started with the same limit.
inline constexpr std::uint64_t kEngineAddressSpace = std::uint64_t{6} << 30;

// The reason the application cannot start under `limit` bytes of address space (nothing when
// there is no limit or it is enough).
std::optional<std::string> address_space_shortfall(std::optional<std::uint64_t> limit);

}  // namespace sai
