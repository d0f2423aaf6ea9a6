#include <gtest/gtest.h>

#include <vector>

#include "core/files/DataPath.h"
#include "os/media/MusicDevice.h"
#include "platform/sound/CdAudioPlayer.h"
#include "support/TestSupport.h"

namespace qz::test {
namespace {

class MusicSelectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MusicSelectorHooks& hooks = GetMusicSelectorHooks();
    hooks.gameRunning = [this] { return inGame_; };
    hooks.localCountry = [this](u32& id) {
      id = country_;
      return country_ != 0;
    };
    hooks.year = [this] { return year_; };
  }
  void TearDown() override { GetMusicSelectorHooks() = {}; }

  std::vector<u32> Ends(CMusicSelector& selector, int n) {
    played_.clear();
    for (int i = 0; i < n; ++i) selector.PlayNextTrack();
    return played_;
  }

  bool inGame_ = true;
  u32 country_ = 4;
  i32 year_ = 1574;
  std::vector<u32> played_;
  CMusicSelector selector_{[this](u32 track) { played_.push_back(track); }};
};

TEST_F(MusicSelectorTest, InAGameThePeriodTrackAlternatesWithTheNationTrack) {
  EXPECT_EQ(Ends(selector_, 4), (std::vector<u32>{4, 2, 4, 2}));
  country_ = 10;
  CMusicSelector fresh([this](u32 track) { played_.push_back(track); });
  EXPECT_EQ(Ends(fresh, 4), (std::vector<u32>{4, 3, 4, 3}));
}

TEST_F(MusicSelectorTest, ThePeriodTrackFollowsTheYear) {
  const struct {
    i32 year;
    u32 track;
  } cases[] = {{1492, 4}, {1574, 4}, {1575, 5}, {1674, 5}, {1675, 6}, {1792, 6}, {1793, 2}};
  for (const auto& c : cases) {
    year_ = c.year;
    CMusicSelector fresh([this](u32 track) { played_.push_back(track); });
    EXPECT_EQ(Ends(fresh, 1), std::vector<u32>{c.track}) << c.year;
  }
}

TEST_F(MusicSelectorTest, OutsideAGameTrackTwoAndTheFlagResets) {
  Ends(selector_, 1);
  EXPECT_EQ(selector_.Flag(), 1u);
  inGame_ = false;
  EXPECT_EQ(Ends(selector_, 3), (std::vector<u32>{2, 2, 2}));
  EXPECT_EQ(selector_.Flag(), 0u);
  inGame_ = true;
  EXPECT_EQ(Ends(selector_, 1), std::vector<u32>{4});  // the period track first again
}

TEST_F(MusicSelectorTest, NoLocalCountryPlaysNothingForTheNationTrack) {
  country_ = 0;
  EXPECT_EQ(Ends(selector_, 4), (std::vector<u32>{4, 4}));
}

TEST_F(MusicSelectorTest, UnsetHooksMeanNoGame) {
  GetMusicSelectorHooks() = {};
  EXPECT_EQ(Ends(selector_, 2), (std::vector<u32>{2, 2}));
}

TEST(CdAudioPlayer, NomusicMakesNoDeviceCall) {
  const u64 before = os::MusicDeviceCalls();
  {
    CCdAudioPlayer player(true);
    player.PlayTrack(2);
    player.PauseResume();
    EXPECT_EQ(player.GetDeviceId(), 0u);
    EXPECT_EQ(player.TrackCount(), 0);
  }
  EXPECT_EQ(os::MusicDeviceCalls(), before);
}

// The sample disc holds tracks 2 to 6; like a real disc's data track, track 1
// is there but cannot be played.
TEST(CdAudioPlayer, PlaysOnlyTracksOfTheDiscAndPausesAndResumes) {
  SetDataRoot(TestDataDir());
  CCdAudioPlayer player(false);
  ASSERT_TRUE(player.IsOpen());
  EXPECT_EQ(player.TrackCount(), 6);
  EXPECT_GT(player.LengthSeconds(2), 0);
  struct Case {
    u32 track;
    u16 current;
  } const cases[] = {{0, 0}, {7, 0}, {1, 0}, {6, 6}, {0, 6}, {7, 6}, {2, 2}};
  for (const Case& c : cases) {
    player.PlayTrack(c.track);
    EXPECT_EQ(player.CurrentTrack(), c.current) << c.track;
    EXPECT_EQ(player.LastTrack(), c.current) << c.track;
  }
  player.PauseResume();
  EXPECT_TRUE(player.IsPaused());
  player.PauseResume();
  EXPECT_FALSE(player.IsPaused());
  player.PauseResume();
  player.PlayTrack(3);  // a new track plays unpaused
  EXPECT_FALSE(player.IsPaused());
  EXPECT_EQ(player.CurrentTrack(), 3);
}

TEST(CdAudioPlayer, NoTrackFilesIsNoDrive) {
  TempDir empty;
  SetDataRoot(empty.Path());
  CCdAudioPlayer player(false);
  SetDataRoot(TestDataDir());
  EXPECT_FALSE(player.IsOpen());
  player.PlayTrack(2);
  EXPECT_EQ(player.CurrentTrack(), 0);
}

}  // namespace
}  // namespace qz::test
