#include "core/base/GameRand.h"

#include <gtest/gtest.h>

#include <vector>

namespace qz {
namespace {

TEST(GameRand, SeedOneMatchesClassicRuntimeSequence) {
  GameRand rand(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (int value : expected) EXPECT_EQ(rand.Next(), value);
}

TEST(GameRand, ReseedingRestartsTheSequence) {
  GameRand rand;
  rand.Seed(12345);
  const int first = rand.Next();
  const int second = rand.Next();
  rand.Seed(12345);
  EXPECT_EQ(rand.Next(), first);
  EXPECT_EQ(rand.Next(), second);
}

TEST(GameRand, StaysWithinRandMax) {
  GameRand rand(0xDEADBEEF);
  for (int i = 0; i < 100000; ++i) {
    const int v = rand.Next();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, GameRand::kRandMax);
  }
}

TEST(GameRand, SimulationAndPresentationStreamsAreIndependent) {
  SRand(7);
  const int a = Rand();
  SRand(7);
  PresentationRand().Next();
  PresentationRand().Next();
  EXPECT_EQ(Rand(), a);
}

// The host's managers draw from the machine's own stream, the game's
// generator staying where every machine has it; shared code run on the host
// alone (a ruler's making) borrows the game generator's place and gives it
// back untouched.
TEST(GameRand, TheLocalStreamStandsInWithoutMovingTheGamesGenerator) {
  SRand(5);
  LocalRand().Seed(9);
  LocalRoll();
  EXPECT_EQ(SimRand().State(), 5u);
  WithLocalStream([] {
    Rand();
    Rand();
  });
  EXPECT_EQ(SimRand().State(), 5u);
  GameRand expected(9);
  for (int i = 0; i < 3; ++i) expected.Next();
  EXPECT_EQ(LocalRand().State(), expected.State());
}

// A lending inside another (a garrison's new leader inside a battle's day),
// and this machine's own draws made meanwhile, go on along one local
// stream: none is drawn twice, and the game's generator stays put.
TEST(GameRand, LendingsInsideALendingAndLocalDrawsMeanwhileFollowOneStream) {
  SRand(5);
  LocalRand().Seed(9);
  GameRand expected(9);
  std::vector<int> drawn;
  WithLocalStream([&drawn] {
    drawn.push_back(Rand());
    WithLocalStream([&drawn] { drawn.push_back(Rand()); });
    drawn.push_back(LocalRoll());
    drawn.push_back(Rand());
  });
  drawn.push_back(LocalRoll());
  std::vector<int> wanted;
  for (int i = 0; i < 5; ++i) wanted.push_back(expected.Next());
  EXPECT_EQ(drawn, wanted);
  EXPECT_EQ(SimRand().State(), 5u);
  EXPECT_EQ(LocalRand().State(), expected.State());
}

}  // namespace
}  // namespace qz
