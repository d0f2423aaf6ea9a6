// The main interface's part in deciding a game: the host's victory checks,
// the month's rank messages, the reaction to a surrender and to the end of a
// game, and the texts the player reads about it.
#include <cstdlib>
#include <memory>
#include <string>

#include "core/base/Diagnostics.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/TextDB.h"
#include "core/files/TextFormat.h"
#include "core/time/GameClock.h"
#include "country/missions/CountryMission.h"
#include "country/object/CountryTable.h"
#include "country/object/MessageSlots.h"
#include "game/GameGlobals.h"
#include "game/GameStart.h"
#include "ui/screen/MainInterface.h"
#include "platform/pictures/Screen.h"
#include "ui/screen/ScreenPartners.h"
#include "ui/screen/Sidebar.h"
#include "ui/screen/VictoryEvents.h"
#include "ui/toolkit/WindowFrame.h"

namespace qz {
namespace {

constexpr i32 kNoWinner = -1;
constexpr i32 kWorstPoints = -2000;
constexpr f32 kMissionDone = 100.0f;
constexpr u32 kRankRisingMessage = 146;
constexpr u32 kRankFallingMessage = 147;
// The points needed for a scenario-mission win shown in the winner's text.
constexpr i32 kMissionWinText = 7;

i32 WholePoints(const CCountry& country) { return static_cast<i32>(country.victoryPoints); }

// Every country of ids 1 to 98 that exists, in id order.
template <class Visit>
void ForEachCountry(Visit visit) {
  for (u32 id = 1; id < kVictoryCountrySlots; ++id) {
    if (const CCountry* country = GetCountry(id)) visit(*country);
  }
}

// The country with the best whole-number points: a later one must be
// strictly better, so the lower id wins a tie.
i32 BestByPoints(i32& best) {
  i32 winner = kNoWinner;
  best = kWorstPoints;
  ForEachCountry([&](const CCountry& country) {
    if (WholePoints(country) <= best) return;
    best = WholePoints(country);
    winner = static_cast<i32>(country.GetCountryId());
  });
  return winner;
}

i32 BestByProvinces(i32& best) {
  i32 winner = kNoWinner;
  best = 0;
  ForEachCountry([&](const CCountry& country) {
    const i32 count = ProvinceCounter(country);
    if (count <= best) return;
    best = count;
    winner = static_cast<i32>(country.GetCountryId());
  });
  return winner;
}

std::string EndText(const char* key) { return TextDB().GetText(key); }

// The rank key of a whole number of points, "MESS_RANK0" below 0 to
// "MESS_RANK6" for 500 to 599.
const char* RankKey(i32 points) {
  static constexpr const char* kKeys[] = {"MESS_RANK0", "MESS_RANK1", "MESS_RANK2", "MESS_RANK3",
                                          "MESS_RANK4", "MESS_RANK5", "MESS_RANK6"};
  if (points < 0) return kKeys[0];
  const i32 band = points / 100 + 1;
  return kKeys[band < 6 ? band : 6];
}

void PostRankMessage(u32 type, u32 country, i32 points) {
  if (const auto post = GetMessageSlots().post1) post(type, static_cast<i32>(country), EndText(RankKey(points)));
}

u32 CompletedMissions(const CCountry& country) {
  u32 count = 0;
  for (const CObjectId& id : country.missions) {
    const CCountryMission* mission = FindMission(id);
    if (mission && mission->Test() == kMissionCompleted) ++count;
  }
  return count;
}

}  // namespace

i32 ProvinceCounter(const CCountry& country) { return country.provinceCounter; }

void PostVictoryEvent(i32 winner) {
  auto event = std::make_unique<CPayloadEvent<CVictoryBody>>(CQZEVT_UNNAMED_303, kEventFlagStoreId);
  event->Body().winner = winner;
  event->Body().flag = 1;
  DebugTrace("victory event: winner %d", winner);
  PostEventEverywhereNow(std::move(event));
}

int CMainInterface::DecideGame(CQZEvent& event) {
  switch (event.GetType()) {
    case CQZEVT_GAME_WINNER: return OnGameWinner(event);
    case CQZEVT_UNNAMED_305:
    case CQZEVT_UNNAMED_306: return OnGameTypeEvent(event);
    case CQZEVT_GAME_END: OnGameEnd(); return kConsumed;
    case CQZEVT_TIMER_MONTH:
      if (GameType() != game_type::kScenarioMissions) PostRankMessages();
      break;
    default: break;
  }
  CheckMissionVictory();
  CheckVictory();
  return kNotConsumed;
}

void CMainInterface::CheckVictory() {
  if (victorySent || !IsHost()) return;
  const VictoryParameters& wanted = GetVictoryParameters();
  i32 best = 0;
  i32 winner = kNoWinner;
  switch (GameType()) {
    case game_type::kVictory:
      winner = BestByPoints(best);
      if (best < wanted.supremacyPoints) return;
      break;
    case game_type::kDeathmatch:
      winner = BestByProvinces(best);
      if (winner == kNoWinner || best < wanted.deathmatchPoints) return;
      break;
    default: return;
  }
  PostVictoryEvent(winner);
  victorySent = 1;
}

void CMainInterface::CheckMissionVictory() {
  if (GameType() != game_type::kScenarioMissions || victorySent || missionPercentage < kMissionDone) return;
  PostVictoryEvent(static_cast<i32>(GetCountryId()));
  victorySent = 1;
}

void CMainInterface::OnGameEnd() {
  const CGameStart* game = GameObject();
  const bool surrendered = game && game->surrendered;
  const bool early = game && game->EndDate().IsAfter(CurrentGameDate());
  if (surrendered || early) {
    auto event = std::make_unique<CPayloadEvent<CWinnerBody>>(CQZEVT_GAME_WINNER, IdAll);
    event->Body().winner = kNoWinner;
    PostEventNow(std::move(event));
    return;
  }
  i32 winner = kNoWinner;
  if (IsHost() && !victorySent) {
    i32 best = 0;
    winner = BestByPoints(best);
  }
  PostVictoryEvent(winner);
  victorySent = 1;
}

int CMainInterface::OnGameTypeEvent(CQZEvent& event) {
  const auto* body = BodyOf<CWinnerBody>(event);
  if (event.GetType() != CQZEVT_UNNAMED_305 || !body || body->winner != 0) return kConsumed;
  if (CGameStart* game = GameObject()) game->surrendered = 1;
  auto end = std::make_unique<CPlainEvent>(CQZEVT_GAME_END, IdAll);
  const auto multiplayer = GetGameScreenHooks().isMultiplayer;
  if (IsHost() && multiplayer && multiplayer()) {
    RouteEventEverywhereNow(std::move(end));
  } else {
    RouteNow(std::move(end));
  }
  return kConsumed;
}

int CMainInterface::OnGameWinner(CQZEvent& event) {
  const auto* body = BodyOf<CWinnerBody>(event);
  CGameStart* game = GameObject();
  if (body && game) game->gameResult = static_cast<u32>(body->winner);
  return kConsumed;
}

void CMainInterface::PostRankMessages() {
  const i32 last = static_cast<i32>(rankPoints);
  const i32 now = static_cast<i32>(victoryPoints);
  rankPoints = victoryPoints;
  if (last < now) {
    const i32 from = std::abs(last);
    if (now % 100 < from % 100 && now >= 0 && now < 600) PostRankMessage(kRankRisingMessage, GetCountryId(), now);
    return;
  }
  // Falling below 0 from 0 or above always crosses a hundred.
  const bool crossed = now < 0 || now % 100 > last % 100;
  if (last > now && last >= 0 && crossed && now < 500) {
    PostRankMessage(kRankFallingMessage, GetCountryId(), now);
  }
}

std::string CMainInterface::EndOfGameText(bool won, bool surrendered) const {
  const bool missions = GameType() == game_type::kScenarioMissions;
  if (!won && surrendered) return EndText("GAME_SURRENDER");
  const i64 figure = missions ? (won ? kMissionWinText : CompletedMissions(*this)) : WholePoints(*this);
  std::string text = FormatText(EndText(missions ? "GAME_MISSION" : "GAME_NORMAL"), {figure});
  text += '\n';
  text += EndText(won ? "GAME_WON" : "GAME_LOST");
  return text;
}

void CMainInterface::ShowEndOfGame() {
  const CGameStart* game = GameObject();
  const bool won = game && game->gameResult == GetCountryId();
  const std::string text = EndOfGameText(won, game && game->surrendered);
  const EndOfGameSlots& slots = GetEndOfGameSlots();
  if (slots.openScreen) slots.openScreen(won, text.c_str(), GetCountryId());
  // The screen shows at once, on both pages of the display.
  if (slots.drawScreen) slots.drawScreen();
  PresentFrame();
  PresentFrame();
  // The game's dialogs go with it; the bar's frame is the interface's own.
  if (CSidebar* sidebar = GetSidebar()) {
    sidebar->RemoveWindow(barFrame_.get());
    sidebar->DeleteWindows();
  }
}

}  // namespace qz
