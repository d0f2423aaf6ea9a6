#pragma once
// CAIPlayer: the country a computer plays, made on the host only (a client
// builds a plain country). It keeps every rule of the country and adds its
// head, the King, which starts with the country's start and owns the whole
// agent tree. Besides, it hands the King what the country gains, applies the
// religion policy of the countries the Reformation reached, keeps its
// colonists and traders out of provinces the computer should leave alone,
// repays every loan it is asked to, and earns mission points by chance.
//
// Files: AIPlayer.cpp (the King's life, hand-overs, handlers),
// AIPlayerRules.cpp (the religion policy, province limits, mission points),
// AIPlayerAnswers.cpp (the answers to other countries' offers).
#include <array>
#include <optional>

#include "country/object/Country.h"

namespace qz {

class CAIKing;
class CProvince;

// The religion a country turns to, from 1 January of the year; event flag
// 2 chooses the second column where there is one. None for a country that
// keeps its religion.
struct CReligionTarget {
  u32 religion = 0;
  i32 year = 0;
};
std::optional<CReligionTarget> ReligionTargetOf(const char* tag, bool flag2);

// The chance in 1000 of the month's mission points; 0 with missions off.
i32 MissionPointChance(bool missionsOn, u32 difficulty, u32 aggressiveness);
// The points of a draw 0..10.
i32 MissionPoints(i32 draw);

// Where the computer's colonists and traders may go before the country's
// own test: the treaty zones, Georgia's neighbourhood, Muscovy's Siberia,
// the Muslim continents.
bool ComputerMayTarget(const CCountry& country, u32 provinceId);

// Whether a country's allies are called into its war: not for a Christian
// country whose capital lies off continent 2, outside tutorials and the
// fantasy mode.
bool CallsAlliesToArms(const CCountry& country);

class CAIPlayer : public CCountry {
 public:
  CAIPlayer();
  // The King goes first: at once when it never started, else it stops at
  // once and dies at its KILL (the country may go from inside its own
  // answer, with the King's agents on the stack).
  ~CAIPlayer() override;

  bool HasKing() const { return king_ != nullptr; }
  CAIKing* King() const { return king_; }
  // The King once started and until stopped; null otherwise.
  CAIKing* ActiveKing() const;
  bool IsShuttingDown() const { return shuttingDown_ != 0; }

  void CancelComputerPlayer() override;
  i32 InitCountrySpecifics() override;
  i32 DetachComputerPlayer() override;
  bool IsComputerPlayer() const override { return true; }
  void ConsiderReligionChange() override;
  bool CanTargetColonist(u32 provinceId) const override;
  bool CanTargetTrader(u32 provinceId) const override;
  void AddManpower(f32 n) override;
  void AddMerchants(f32 n) override;
  void AddColonists(f32 n) override;
  void AddDiplomats(f32 n) override;
  void AddMoneyRaw(f32 amount, u32 category) override;
  i32 DeleteUnit(const CObjectId& unitId) override;
  void CallAlliesToArms(u32 enemy, const CObjectId& war, const CObjectId& side, u32 flag) override;

  int OnAskExtendLoan(CQZEvent& event) override;
  // The offers other countries make (AIPlayerAnswers.cpp): the relation
  // agent of the offering country decides, the country's request answers.
  // The country's own handler runs first and the answer goes last: an
  // answer the host carries out at once may delete the offer or this
  // country.
  int OnOfferLoan(CQZEvent& event) override;
  int OnOfferAnnexation(CQZEvent& event) override;
  int OnOfferPeace(CQZEvent& event) override;
  int OnInviteAlliance(CQZEvent& event) override;
  int OnAskJoinAlliance(CQZEvent& event) override;
  int OnRequestHonorAlliance(CQZEvent& event) override;
  int OnInviteToWarPact(CQZEvent& event) override;
  int OnAskShareExploration(CQZEvent& event) override;
  // The peace offers computer countries accepted in this process, by the
  // offering country's id (for the long runs' reports and the campaign's
  // check).
  static std::array<u32, 99>& PeaceOffersAccepted();
  int OnSwitchAllegiance(CQZEvent& event) override;
  int OnTimerMonth(CQZEvent& event) override;

 private:
  // What a stock rose by goes to the King's reserve of it.
  void HandRise(int resource, f32 before, f32 after);
  // The month's mission bonus drawn (0: none).
  f32 DrawMissionPoints();

  CAIKing* king_ = nullptr;
  u8 shuttingDown_ = 0;
};

// A new computer country's object (the country factory's entry).
CCountry* NewComputerPlayer();
// The agents' stream is a saved game's: the next King's start leaves it.
void MarkAIStreamSeeded();

}  // namespace qz
