// The limiter of discovery answers: so many a second in all, so many to one
// address, and a bounded memory of addresses.
#include <gtest/gtest.h>

#include "os/net/ProbeLimiter.h"

namespace qz::os {
namespace {

TEST(ProbeLimiterTest, AnswersAreLimitedInAllAndPerAddressWithinASecond) {
  CProbeLimiter limiter(5, 2);
  struct Case {
    u32 address;
    u64 at;
    bool allowed;
  };
  const Case cases[] = {
      {1, 1000, true},  {1, 1000, true},  {1, 1500, false},  // the third to one address
      {2, 1100, true},  {3, 1200, true},  {4, 1300, true},   // five in all
      {5, 1400, false}, {2, 1999, false},                    // the sixth in all
      {1, 2000, true},  {5, 2000, true},                     // a second later
  };
  for (const Case& c : cases) EXPECT_EQ(limiter.Allow(c.address, c.at), c.allowed) << c.address << " at " << c.at;
}

// Many forged addresses cannot make the limiter remember without end, nor
// lift the limit in all.
TEST(ProbeLimiterTest, ManyAddressesStillMeetTheLimitInAll) {
  CProbeLimiter limiter(16, 2);
  u32 allowed = 0;
  for (u32 address = 1; address <= 10000; ++address) allowed += limiter.Allow(address, 5000) ? 1 : 0;
  EXPECT_EQ(allowed, 16u);
  EXPECT_TRUE(limiter.Allow(1, 6000));
}

}  // namespace
}  // namespace qz::os
