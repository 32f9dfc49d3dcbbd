// An address-space limit the web engine cannot start under is named before it aborts.
#include "address_space.h"

#include <gtest/gtest.h>

namespace sai {
namespace {

TEST(AddressSpace, NamesALimitTheEngineCannotStartUnder) {
  EXPECT_EQ(address_space_shortfall(std::nullopt), std::nullopt);
  EXPECT_EQ(address_space_shortfall(kEngineAddressSpace), std::nullopt);
  EXPECT_EQ(address_space_shortfall(std::uint64_t{64} << 30), std::nullopt);
  EXPECT_EQ(address_space_shortfall(std::uint64_t{4000} << 20),
            "the address-space limit (ulimit -v) of 4000 MiB is below the 6144 MiB the web "
            "engine needs");
  EXPECT_NE(address_space_shortfall(kEngineAddressSpace - 1), std::nullopt);
}

}  // namespace
}  // namespace sai
