// What start-up and the game start make of the game object's parts.
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "game/DataChecksum.h"

namespace qz {
namespace {

using test::ShellTest;

TEST_F(ShellTest, StartUpComputesTheDataChecksum) {
  CHeadlessRun& run = Run();
  ASSERT_TRUE(run.StartUp());
  EXPECT_EQ(VersionRecord().version, 125u);
  EXPECT_NE(VersionRecord().dataChecksum, 0u);
  EXPECT_STREQ(VersionRecord().text, "QZ 1.10");
  EXPECT_EQ(run.Finish(), 0);
}

}  // namespace
}  // namespace qz
