#include "ai/king/AIPlayer.h"

#include <cmath>
#include <memory>

#include "ai/agents/AITickReceiver.h"
#include "ai/agents/UnitCasts.h"
#include "ai/king/AIKing.h"
#include "ai/king/KingSave.h"
#include "core/base/GameRand.h"
#include "core/events/Router.h"
#include "core/files/SettingsFile.h"
#include "country/economy/Loan.h"
#include "country/object/CountryTable.h"
#include "country/requests/RequestBodies.h"
#include "events/EventFlagStore.h"
#include "game/GameStart.h"
#include "military/units/Unit.h"

namespace qz {
namespace {

// The category a repayment's top-up is booked under.
constexpr u32 kRepaymentCategory = 6;
// The top-up above the loan's amount.
constexpr f32 kRepaymentMargin = 2.0f;

bool& AIStreamSeeded() {
  static bool seeded = false;
  return seeded;
}

void EachUnitOf(CCountry& country, void (*f)(CUnit&)) {
  for (CTypedPtrList<CNamedObject>* list : {&country.units, &country.unitsUnderConstruction}) {
    list->Each([f](CNamedObject* object) {
      if (CUnit* unit = ai::UnitOf(object)) f(*unit);
    });
  }
}

}  // namespace

CCountry* NewComputerPlayer() { return new CAIPlayer; }

void MarkAIStreamSeeded() { AIStreamSeeded() = true; }

CAIKing* ActiveKingOf(u32 countryId) {
  auto* player = dynamic_cast<CAIPlayer*>(GetCountry(countryId));
  return player ? player->ActiveKing() : nullptr;
}

CAIPlayer::CAIPlayer() {
  king_ = new CAIKing(this);
  king_->AssignNewId();
}

CAIPlayer::~CAIPlayer() {
  CAIKing* king = king_;
  king_ = nullptr;
  if (!king) return;
  if (king->IsStarted()) {
    king->Abandon();
  } else {
    delete king;
  }
}

CAIKing* CAIPlayer::ActiveKing() const { return king_ && king_->IsStarted() ? king_ : nullptr; }

void CAIPlayer::CancelComputerPlayer() {
  CAIKing* king = king_;
  king_ = nullptr;
  if (king) king->Abandon();
  EachUnitOf(*this, [](CUnit& unit) { CAIAgent::SetUnitAgent(unit, nullptr); });
}

i32 CAIPlayer::InitCountrySpecifics() {
  // A loaded game that saved its Kings takes them up as they were, once
  // every country has started.
  if (king_ && !king_->IsStarted() && !SavedKingsPending()) {
    // One stream a game, the same for a loaded game as for a new one.
    if (!AIStreamSeeded()) {
      const CGameStart* game = GameObject();
      AIRand().Seed(game ? game->seed : 1u);
      AIStreamSeeded() = true;
    }
    king_->Start();
  }
  return CCountry::InitCountrySpecifics();
}

i32 CAIPlayer::DetachComputerPlayer() {
  shuttingDown_ = 1;
  delete king_;
  king_ = nullptr;
  EachUnitOf(*this, [](CUnit& unit) {
    CAIAgent::ClearRefusers(unit);
    CAIAgent::SetUnitAgent(unit, nullptr);
  });
  AIStreamSeeded() = false;
  return 0;
}

// --- hand-overs -------------------------------------------------------------------------------

void CAIPlayer::HandRise(int resource, f32 before, f32 after) {
  CAIKing* king = ActiveKing();
  if (!king || !(after > before)) return;
  if (const CAIAgent::ReserveGroup* group = CAIAgent::ReserveGroupOf(resource)) (king->*group->add)(after - before);
}

void CAIPlayer::AddManpower(f32 n) {
  const f32 before = manpower;
  CCountry::AddManpower(n);
  HandRise(CAIAgent::kManpower, before, manpower);
}

void CAIPlayer::AddMerchants(f32 n) {
  const f32 before = merchants;
  CCountry::AddMerchants(n);
  HandRise(CAIAgent::kMerchants, before, merchants);
}

void CAIPlayer::AddColonists(f32 n) {
  const f32 before = colonists;
  CCountry::AddColonists(n);
  HandRise(CAIAgent::kColonists, before, colonists);
}

void CAIPlayer::AddDiplomats(f32 n) {
  const f32 before = diplomats;
  CCountry::AddDiplomats(n);
  HandRise(CAIAgent::kDiplomats, before, diplomats);
}

void CAIPlayer::AddMoneyRaw(f32 amount, u32 category) {
  if (amount == 0.0f) return;
  CCountry::AddMoneyRaw(amount, category);
  CAIKing* king = ActiveKing();
  if (category == 0 || !king || !std::isfinite(amount)) return;
  if (amount < 0.0f) {
    king->SubMoneyReserve(-amount);
  } else {
    king->AddMoneyReserve(amount);
  }
}

// --- units and lists --------------------------------------------------------------------------

i32 CAIPlayer::DeleteUnit(const CObjectId& unitId) {
  CUnit* unit = UnitFromId(unitId);
  const i32 result = CCountry::DeleteUnit(unitId);
  if (unit && king_) {
    if (unit->IsNaval()) {
      king_->ReleaseFleet(*unit);
    } else {
      king_->ReleaseArmy(*unit);
    }
  }
  return result;
}

void CAIPlayer::CallAlliesToArms(u32 enemy, const CObjectId& war, const CObjectId& side, u32 /*flag*/) {
  // The call carries the war last, where the answer and its execution read
  // it (the side before it).
  if (CallsAlliesToArms(*this)) CallAllies(enemy, side, war);
}

// --- handlers ------------------------------------------------------------------------------------

int CAIPlayer::OnAskExtendLoan(CQZEvent& event) {
  const CLoanBody* body = BodyOf<CLoanBody>(event);
  if (!body) return CCountry::OnAskExtendLoan(event);
  // Only a loan this country owes is topped up: a request naming another
  // one mints nothing.
  const CLoan* loan = GetLoanById(body->loan);
  if (loan && loan->borrower == CountryId(GetCountryId()) && treasury < static_cast<f32>(loan->amount)) {
    auto gain = std::make_unique<CPayloadEvent<CMoneyBody>>(CQZEVT_GAINMONEY, CountryId(GetCountryId()));
    gain->Body().amount = static_cast<f32>(loan->amount) + kRepaymentMargin;
    gain->Body().category = kRepaymentCategory;
    gain->toNetwork = 1;
    gain->toLocal = 1;
    RouteEventEverywhereNow(std::move(gain));
  }
  RequestPayLoan(body->loan);
  return CCountry::OnAskExtendLoan(event);
}

int CAIPlayer::OnSwitchAllegiance(CQZEvent& event) {
  const int result = CCountry::OnSwitchAllegiance(event);
  const auto* body = BodyOf<CObjectOrderBody>(event);
  CAIKing* king = ActiveKing();
  CUnit* unit = body ? UnitFromId(body->object) : nullptr;
  // Only a unit that is now this country's own.
  if (!king || !unit || unit->deleted != 0 || !units.Contains(unit)) return result;
  if (unit->IsNaval()) {
    king->ReceiveFleet(*unit);
  } else {
    king->ReceiveArmy(*unit);
  }
  return result;
}

int CAIPlayer::OnTimerMonth(CQZEvent& event) {
  // Drawn before the month's own rules, as ever; gained after them, where a
  // client, to which the points travel, adds them too: the same sum of the
  // same floats on every machine.
  const f32 points = DrawMissionPoints();
  const int result = CCountry::OnTimerMonth(event);
  // The draw is the host's; the points reach every machine.
  if (points != 0.0f) GainVictoryPointsEverywhere(kVpMission, points);
  return result;
}

f32 CAIPlayer::DrawMissionPoints() {
  const CSettingsFile* settings = SettingsFile();
  if (annexed != 0 || !settings) return 0.0f;
  const i32 chance = MissionPointChance(settings->Word(kWordMissions) != 0, settings->Word(kWordDifficulty),
                                        settings->Word(kWordAiAggressiveness));
  if (chance <= 0) return 0.0f;
  if (LocalRoll() % 1000 >= chance) return 0.0f;
  return static_cast<f32>(MissionPoints(LocalRoll() % 11));
}

}  // namespace qz
