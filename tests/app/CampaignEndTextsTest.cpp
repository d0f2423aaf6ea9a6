// What the player reads of the campaign's end agrees with when it ends: a
// standard game of the grand campaign ends on 1 January 1792, the year the
// set-up screen's victory panel offers, so its last day is 30 December 1791
// (months of thirty days), which the scenario briefing and the objectives
// name.
#include <gtest/gtest.h>

#include <string>

#include "ShellFixture.h"
#include "core/files/TextDB.h"
#include "core/time/GameClock.h"
#include "core/time/GameDate.h"
#include "game/GameGlobals.h"
#include "game/GameStart.h"
#include "reports/briefing/BriefingTexts.h"

namespace qz {
namespace {

class CampaignEndTextsTest : public test::CampaignStartTest {};

TEST_F(CampaignEndTextsTest, TheVictoryPanelTheBriefingAndTheObjectivesNameTheDayTheGameEnds) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(GetVictoryParameters().endYear, 1792);
  EXPECT_EQ(GameEndDate(), CGameDate(0, 0, 1792));
  EXPECT_EQ(FormatDate(GameEndDate()), "1 January 1792");
  // The victory panel's standard line, its year field after it.
  EXPECT_EQ(std::string(TextDB().GetText("FEVIC_STANDARD_DESC")) + " " + std::to_string(GetVictoryParameters().endYear),
            "The game ends on 1 January 1792");
  EXPECT_EQ(GameEndDayText(), "30 December 1791");
  const std::string briefing = ScenarioInfoText("STANDARDGAME");
  EXPECT_NE(briefing.find("The last day of the game is 30 December 1791."), std::string::npos) << briefing;
  const std::string objectives = ObjectivesText("STANDARDGAME_INFO");
  EXPECT_NE(objectives.find("The last day of the game is 30 December 1791."), std::string::npos) << objectives;
  EXPECT_EQ(run_->Finish(), 0);
}

}  // namespace
}  // namespace qz
