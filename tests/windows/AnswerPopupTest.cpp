// The answer pop-ups over the sample world: another country's offer waits
// as a strip in the column, plays its sound once, opens on a click and
// sends its answer as a request; strips stand 26 pixels apart; an unopened
// pop-up blinks after two months and declines by itself at the end of the
// third game day after, an opened one waits, a better peace offer never
// lapses; the expired loan's buttons and its own deadline; the loan offer's
// expiry; the join request's validity; the peace offer's terms as a peer may
// write them; the waiting pop-ups kept in a save and made again.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PeaceWindowFixture.h"
#include "actions/checks/HostChecks.h"
#include "actions/executors/DiplomacyExecutor.h"
#include "core/events/EventSizes.h"
#include "core/packets/Packet.h"
#include "core/packets/PacketBridge.h"
#include "core/packets/PacketLoopback.h"
#include "game/HostRequestDispatcher.h"
#include "core/events/EventClasses.h"
#include "core/time/ClockEvents.h"
#include "core/time/GameClock.h"
#include "country/economy/Loan.h"
#include "country/handlers/DiplomacyHandlerSupport.h"
#include "country/requests/RequestBodies.h"
#include "ui/menus/MenuState.h"
#include "ui/toolkit/WindowFrame.h"
#include "windows/diplomacy/AnswerPopupKinds.h"
#include "windows/diplomacy/AnswerPopupSave.h"
#include "world/provinces/Province.h"

namespace qz::test {
namespace {

class AnswerPopups : public PeaceWorldTest {
 protected:
  std::vector<AnswerPopup*> Popups() {
    std::vector<AnswerPopup*> list;
    for (const CListCell* cell = ui_->Popups().GetFirst(); cell; cell = cell->next) {
      if (cell->removed) continue;
      if (auto* popup = dynamic_cast<AnswerPopup*>(static_cast<CNamedObject*>(cell->value))) list.push_back(popup);
    }
    return list;
  }
  void OfferPeace(u32 offerId) {
    CPayloadEvent<CPeaceAnswerBody> event(CQZEVT_OFFER_PEACE, CountryId(kPlayer));
    event.Body().first = kFrance;
    event.Body().alliance = {kDiplomacyIdKind, offerId};
    event.Body().country = kPlayer;
    ui_->OnOfferPeace(event);
  }
  // The end of the game day, as the interface offers it.
  void EndDay() { ui_->OfferDayToPopups(); }
  int Tick(u32 elapsed) {
    CTickAnimationsEvent tick(elapsed);
    return ui_->Popups().HandleEvent(tick);
  }
  int Input(u32 type, i32 x, i32 y) {
    auto e = std::make_unique<CInputEvent>(type, IdAll);
    e->Input().x = x;
    e->Input().y = y;
    InputState().mouse = {x, y};
    return ui_->Popups().HandleEvent(*e);
  }
  void ClickPopups(i32 x, i32 y) {
    InputState().leftButton = 1;
    Input(CQZEVT_MOUSELBDOWN, x, y);
    InputState().leftButton = 0;
    Input(CQZEVT_MOUSELBUP, x, y);
  }
  void ClickButton(const CPictureButton& button) {
    ClickPopups(button.x + button.GetWidth() / 2, button.y + button.GetHeight() / 2);
  }
  void OpenStrip(AnswerPopup& popup) {
    ui_->DrawPopups();
    ClickPopups(popup.StripX() + 2, popup.StripY() + 2);
    ASSERT_FALSE(popup.IsMinimised());
  }
  static std::vector<const CQZEvent*> Posted(u32 type) {
    GetScheduler().RouteAllDue();
    return Sent(type);
  }
  // The screen with the pop-ups alone, as the interface draws them.
  void DumpPopups(const std::string& name) {
    CImage* b = GetScreenImage();
    for (i32 row = 0; row < b->height; ++row) std::memset(b->Row(row), 0, static_cast<std::size_t>(b->width) * 2);
    ResetFreeSpans();
    ui_->DrawPopups();
    WriteFramePng(FrameDumpDir() / (name + ".png"), reinterpret_cast<const u16*>(b->pixels), b->width, b->height,
                  b->rowStride);
  }
  void AddDays(i32 days) {
    CGameDate date = CurrentGameDate();
    date.AddDays(days);
    GameClock()->SetDate(date);
  }
};

TEST_F(AnswerPopups, APeaceOfferWaitsAsAStripPlaysItsSoundOnceAndAcceptPostsTheAnswer) {
  AddWar({kPlayer}, {kFrance});
  AddOffer(kFrance, kPlayer, {}, 601, 250.0f);
  OfferPeace(601);
  ASSERT_EQ(Popups().size(), 1u);
  AnswerPopup& popup = *Popups()[0];
  EXPECT_TRUE(popup.IsMinimised());
  EXPECT_EQ(popup.IconFrame(), 5);
  EXPECT_EQ(popup.MessageType(), 40);
  ui_->DrawPopups();
  // The column starts at (760, 12) and moves on a step before the first
  // strip: it stands below the top bar's money and pause button.
  EXPECT_EQ(popup.StripX(), 760);
  EXPECT_EQ(popup.StripY(), 38);
  EXPECT_EQ(std::string(popup.RolloverTextAt(popup.StripX() + 1, popup.StripY() + 1)),
            FormatKey("PEACE_ROLL", {"France"}));
  Tick(1);
  Tick(1);
  EXPECT_EQ(PlayedSounds(), (std::vector<i32>{53}));
  OpenStrip(popup);
  EXPECT_EQ(popup.RolloverTextAt(popup.StripX() + 1, popup.StripY() + 1), nullptr);
  ui_->DrawPopups();
  ClickButton(popup.AcceptButton());
  EXPECT_TRUE(Popups().empty());
  const auto sent = Posted(CQZEVT_REQ_ACCEPT_PEACE);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(Posted(CQZEVT_REQ_DECLINE_PEACE).empty());
}

TEST_F(AnswerPopups, ThreeStripsStandTwentySixPixelsApartInListOrder) {
  AddWar({kPlayer}, {kFrance});
  for (u32 id : {611u, 612u, 613u}) {
    AddOffer(kFrance, kPlayer, {}, id);
    OfferPeace(id);
  }
  ASSERT_EQ(Popups().size(), 3u);
  ui_->DrawPopups();
  const auto list = Popups();
  EXPECT_EQ(list[0]->StripY(), 38);
  EXPECT_EQ(list[1]->StripY(), 64);
  EXPECT_EQ(list[2]->StripY(), 90);
  for (AnswerPopup* popup : list) EXPECT_EQ(popup->StripX(), 760);
  // Once one opens, the others close up.
  OpenStrip(*list[0]);
  ui_->DrawPopups();
  EXPECT_EQ(list[1]->StripY(), 38);
  EXPECT_EQ(list[2]->StripY(), 64);
}

// The map's tooltip and cursor are of the map: where an offer's strip or
// its open box stands over the map, the province beneath says nothing and
// the cursor only selects; beside the box the map speaks as before.
TEST_F(AnswerPopups, AnOpenOfferOverTheMapHidesTheMapsTooltipAndCursorBeneathIt) {
  AddWar({kPlayer}, {kFrance});
  AddOffer(kFrance, kPlayer, {}, 621, 100.0f);
  OfferPeace(621);
  ASSERT_EQ(Popups().size(), 1u);
  AnswerPopup& popup = *Popups()[0];
  const auto hover = [&](i32 x, i32 y) {
    InputState().mouse = {x, y};
    ui_->UpdateRolloverAt(x, y);
  };
  ui_->DrawPopups();
  const i32 stripX = popup.StripX() + 4, stripY = popup.StripY() + 4;
  EXPECT_TRUE(popup.CoversPoint(stripX, stripY));
  hover(stripX, stripY);
  EXPECT_EQ(ui_->InstantText(), FormatKey("PEACE_ROLL", {"France"}));
  OpenStrip(popup);
  ui_->DrawPopups();
  // The box is no dialog of the side bar: the side bar's own drawing frees
  // every row before its dialogs mark theirs, after the pop-ups drew.
  ResetFreeSpans();
  const i32 inX = popup.x + popup.width / 2, inY = popup.y + popup.height / 2;
  // Beside the box, on whichever side the screen leaves room for.
  const i32 besideX = popup.x + popup.width + 12 < 790 ? popup.x + popup.width + 12 : popup.x - 12;
  ASSERT_GE(besideX, 232);
  ASSERT_GE(inY, 40);
  struct Case {
    const char* where;
    i32 x, y;
    bool covered;
  };
  const Case cases[] = {
      {"the middle of the box", inX, inY, true},
      {"its top left corner", popup.x, popup.y, true},
      {"on its accept button", popup.AcceptButton().x + 2, popup.AcceptButton().y + 2, true},
      {"beside it", besideX, inY, false},
      {"where its strip stood", stripX, stripY, false},
  };
  // On the political map every point of the map has something to say.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    EXPECT_EQ(popup.CoversPoint(c.x, c.y), c.covered);
    hover(c.x, c.y);
    if (c.covered) {
      EXPECT_EQ(ui_->InstantText(), "");
      EXPECT_EQ(ui_->DelayedText(), "");
    } else {
      EXPECT_NE(ui_->InstantText() + ui_->DelayedText(), "");
    }
  }
  // With the colonist window open the map's cursor sends a colonist or
  // refuses; over the box it only selects.
  ui_->ShowWindow(kWindowColonist);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    hover(c.x, c.y);
    const int cursor = ui_->ChooseCursor();
    if (c.covered) {
      EXPECT_EQ(cursor, kCursorSelect);
    } else {
      EXPECT_TRUE(cursor == kCursorSendColonist || cursor == kCursorIllegal) << cursor;
    }
  }
}

TEST_F(AnswerPopups, AnUnopenedPopupBlinksAfterTwoMonthsDeclinesAtTheThirdDaysEndAndAnOpenedOneWaits) {
  AddWar({kPlayer}, {kFrance});
  AddOffer(kFrance, kPlayer, {}, 621);
  AddOffer(kFrance, kPlayer, {}, 622);
  OfferPeace(621);
  OfferPeace(622);
  ASSERT_EQ(Popups().size(), 2u);
  OpenStrip(*Popups()[1]);
  // On the deadline itself nothing counts yet.
  AddDays(60);
  Tick(400);
  EndDay();
  EXPECT_EQ(Popups()[0]->FlashCounter(), 0);
  EXPECT_EQ(Popups()[0]->LapsedDays(), 0);
  // Past it the strip blinks with the frames' ticks, however many, and the
  // days are counted at their ends.
  AddDays(1);
  Tick(300);
  for (int i = 0; i < 5; ++i) Tick(400);
  ASSERT_EQ(Popups().size(), 2u);
  EXPECT_EQ(Popups()[0]->FlashCounter(), 2300);
  EndDay();
  AddDays(1);
  EndDay();
  ASSERT_EQ(Popups().size(), 2u);
  EXPECT_EQ(Popups()[0]->LapsedDays(), 2);
  EXPECT_TRUE(Posted(CQZEVT_REQ_DECLINE_PEACE).empty());
  AddDays(1);
  EndDay();
  ASSERT_EQ(Popups().size(), 1u);
  EXPECT_FALSE(Popups()[0]->IsMinimised());
  for (int i = 0; i < 5; ++i) {
    AddDays(1);
    EndDay();
  }
  EXPECT_EQ(Popups().size(), 1u);
  const auto declined = Posted(CQZEVT_REQ_DECLINE_PEACE);
  ASSERT_EQ(declined.size(), 1u);
  EXPECT_EQ(BodyOf<CPeaceAnswerBody>(*declined[0])->alliance, (CObjectId{kDiplomacyIdKind, 621}));
}

TEST_F(AnswerPopups, ABetterPeaceOfferNeverLapsesAndAWithdrawnOneDeclinesAtOnce) {
  AddWar({kPlayer}, {kFrance});
  CPeaceOffer* offer = AddOffer(kFrance, kPlayer, {}, 631);
  offer->isBetter = 1;
  OfferPeace(631);
  AddDays(200);
  for (int i = 0; i < 5; ++i) {
    Tick(400);
    EndDay();
  }
  ASSERT_EQ(Popups().size(), 1u);
  EXPECT_EQ(Popups()[0]->FlashCounter(), 0);
  // The offer withdrawn: the pop-up is not drawn and takes no input, and
  // answers no at the end of the day.
  DiplomacyLists().peace.RemoveAndDelete(offer);
  Tick(1);
  ASSERT_EQ(Popups().size(), 1u);
  EXPECT_TRUE(Posted(CQZEVT_REQ_DECLINE_PEACE).empty());
  EndDay();
  EXPECT_TRUE(Popups().empty());
  EXPECT_EQ(Posted(CQZEVT_REQ_DECLINE_PEACE).size(), 1u);
}

TEST_F(AnswerPopups, ACountryHoldingNothingAcceptsPeaceWithoutAPopup) {
  AddWar({kPlayer}, {kFrance});
  AddOffer(kFrance, kPlayer, {}, 641);
  ui_->controlledProvinces.RemoveAll();
  OfferPeace(641);
  EXPECT_TRUE(Popups().empty());
  EXPECT_EQ(Posted(CQZEVT_REQ_ACCEPT_PEACE).size(), 1u);
}

TEST_F(AnswerPopups, ThePeaceTermsNameAtMostThreeProvincesOfTheMap) {
  CPeaceOffer offer;
  offer.cash = 500.0f;
  offer.provinceCount = 7;  // as a peer may write it
  offer.provinces = {0, ids_[3], kLastMapProvince + 1};
  const std::string name = GetProvince(ids_[3]).GetName();
  EXPECT_EQ(CPeaceOfferPopup::TermsLine(offer),
            FormatKey("PEACECASH", {500}) + KeyText("INVAND") + FormatKey("PEACEPROV", {name}));
  offer.cash = 0.0f;
  offer.provinceCount = 2;
  offer.provinces = {ids_[3], ids_[4], ids_[5]};
  offer.isBetter = 1;
  EXPECT_EQ(CPeaceOfferPopup::TermsLine(offer),
            FormatKey("PEACEPROV", {name}) + KeyText("INVAND") +
                FormatKey("PEACEPROV", {GetProvince(ids_[4]).GetName()}) + KeyText("PEACEBETTER"));
}

TEST_F(AnswerPopups, AWhitePeaceSaysSoAndTheBoxEndsWithTheQuestion) {
  AddWar({kPlayer}, {kFrance});
  AddOffer(kFrance, kPlayer, {}, 651);
  OfferPeace(651);
  ASSERT_EQ(Popups().size(), 1u);
  const auto& lines = Popups()[0]->Lines();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], FormatKey("ANSWERPEACE1", {"France"}));
  EXPECT_EQ(lines[2], KeyText("ANSWERPEACEOFF"));
  EXPECT_EQ(lines[3], KeyText("ANSWERPEACEWHI"));
  EXPECT_EQ(lines[6], KeyText("POPRESP"));
}

// --- loans -----------------------------------------------------------------------------------

class LoanPopups : public AnswerPopups {
 protected:
  CObjectId AddLoan(const CObjectId& lender, i32 amount) {
    auto* loan = new CLoan(CountryId(kPlayer));
    loan->lender = lender;
    loan->amount = amount;
    loan->interest = 5;
    loan->expiryDate = CurrentGameDate();
    const CObjectId id{IdKind::kCountry, 900 + nextLoan_++};
    loan->IdHolder().SetId(id);
    ui_->loans.AddTail(loan);
    return id;
  }
  void Expire(const CObjectId& loan) {
    CLoanEvent event(CQZEVT_ASKEXTENDLOAN, CountryId(kPlayer), CountryId(kFrance), 0.0f, 0, CurrentGameDate(),
                     kPlayer);
    event.Body().loan = loan;
    ui_->OnAskExtendLoan(event);
  }
  u32 nextLoan_ = 0;
};

TEST_F(LoanPopups, AnExpiredBankLoanExtendsAnyOtherCancelsAndPayWaitsForTheMoney) {
  struct Case {
    const char* name;
    CObjectId lender;
    const char* decline;
    u32 request;
  };
  const Case cases[] = {
      {"the bank", kBankId, "BEXTENDLOAN", CQZEVT_REQ_EXTENDLOAN},
      {"France", CountryId(kFrance), "BCANCELLOAN", CQZEVT_REQ_CANCELLOAN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GetScheduler().Clear();
    ui_->treasury = 100.0f;
    Expire(AddLoan(c.lender, 300));
    ASSERT_EQ(Popups().size(), 1u);
    AnswerPopup& popup = *Popups()[0];
    EXPECT_EQ(popup.IconFrame(), 7);
    EXPECT_STREQ(popup.AcceptButton().GetLabel(), KeyText("BPAYLOAN"));
    EXPECT_STREQ(popup.DeclineButton().GetLabel(), KeyText(c.decline));
    OpenStrip(popup);
    Tick(1);
    EXPECT_EQ(popup.AcceptButton().disabled, 1);
    ui_->treasury = 300.0f;
    Tick(1);
    EXPECT_EQ(popup.AcceptButton().disabled, 0);
    // Open or not, at the end of the day after two months the loan is
    // extended or cancelled.
    AddDays(61);
    Tick(1);
    EXPECT_EQ(Popups().size(), 1u);
    EndDay();
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(Posted(c.request).size(), 1u);
    EXPECT_TRUE(Posted(CQZEVT_REQ_PAYLOAN).empty());
    ui_->loans.DeleteAll();
  }
}

TEST_F(LoanPopups, ALoanPaidMeanwhileLeavesWithoutAnAnswer) {
  Expire(AddLoan(kBankId, 300));
  ASSERT_EQ(Popups().size(), 1u);
  ui_->loans.DeleteAll();
  Tick(1);
  EXPECT_TRUE(Popups().empty());
  EXPECT_TRUE(Posted(CQZEVT_REQ_EXTENDLOAN).empty());
  EXPECT_TRUE(Posted(CQZEVT_REQ_CANCELLOAN).empty());
}

TEST_F(LoanPopups, AnAcceptedLoanOfferAsksForTheLoanUntilTheOffersExpiry) {
  CGameDate expiry = CurrentGameDate();
  expiry.AddMonths(36);
  CLoanEvent offer(CQZEVT_OFFERLOAN, CountryId(kPlayer), CountryId(kFrance), 500.0f, 6, expiry, kPlayer);
  ui_->OnOfferLoan(offer);
  ASSERT_EQ(Popups().size(), 1u);
  auto* popup = dynamic_cast<CLoanOfferPopup*>(Popups()[0]);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->DurationMonths(), 36);
  EXPECT_EQ(popup->Lines()[3], FormatKey("OFRLOAN4", {500, 36, 6}));
  OpenStrip(*popup);
  ui_->DrawPopups();
  ClickButton(popup->AcceptButton());
  const auto sent = Posted(CQZEVT_REQ_GETLOAN);
  ASSERT_EQ(sent.size(), 1u);
  const auto* body = BodyOf<CLoanBody>(*sent[0]);
  EXPECT_EQ(body->date, expiry);
  EXPECT_EQ(body->amount, 500.0f);
  EXPECT_EQ(body->interest, 6u);
  EXPECT_EQ(body->other, CountryId(kFrance));
}

// --- alliances -------------------------------------------------------------------------------

TEST_F(AnswerPopups, AJoinRequestStandsWhileItsAllianceDoesAndTheAskerIsInNoMilitaryAlliance) {
  AddAlliance(alliance_type::kMilitary, {kPlayer, kCastile}, 701);
  CPayloadEvent<CAllianceRequestBody> ask(CQZEVT_EXEC_ASKJOIN_ALLIANCE, CountryId(kPlayer));
  ask.Body().alliance = {kDiplomacyIdKind, 701};
  ask.Body().country = kFrance;
  ui_->OnAskJoinAlliance(ask);
  ASSERT_EQ(Popups().size(), 1u);
  Tick(1);
  ASSERT_EQ(Popups().size(), 1u);
  EXPECT_EQ(Popups()[0]->IconFrame(), 3);
  // France joins another military alliance: the question is moot.
  AddAlliance(alliance_type::kMilitary, {kFrance, kCastile}, 702);
  Tick(1);
  EndDay();
  EXPECT_TRUE(Popups().empty());
  EXPECT_EQ(Posted(CQZEVT_REQ_DECLINE_ALLIANCE_JOIN).size(), 1u);
}

TEST_F(AnswerPopups, APopupWithoutAShieldPictureStillWaitsForItsAnswer) {
  // The test's interface has no shield files: the pop-ups draw without them.
  GetUiHooks().smallShieldFileName = nullptr;
  GetUiHooks().shieldFileName = nullptr;
  CPayloadEvent<CTwoWordBody> ask(CQZEVT_ASK_SHARE_EXPLORATION, CountryId(kPlayer));
  ask.Body().first = kFrance;
  ask.Body().second = 1;
  ui_->OnAskShareExploration(ask);
  ASSERT_EQ(Popups().size(), 1u);
  EXPECT_EQ(Popups()[0]->smallShield, nullptr);
  Tick(1);
  ui_->DrawPopups();
  EXPECT_EQ(Popups().size(), 1u);
  EXPECT_EQ(Popups()[0]->StripY(), 38);
}

// A save keeps each waiting pop-up with its wait; the loaded game makes
// them again in order, and the third day's end still declines the lapsed
// one. Numbers from a file that fit no pop-up make none.
TEST_F(AnswerPopups, TheWaitingPopupsOfASaveAreMadeAgainWithTheirWait) {
  AddWar({kPlayer}, {kFrance});
  AddOffer(kFrance, kPlayer, {}, 661);
  OfferPeace(661);
  CPayloadEvent<CTwoWordBody> ask(CQZEVT_ASK_SHARE_EXPLORATION, CountryId(kPlayer));
  ask.Body().first = kFrance;
  ask.Body().second = 1;
  ui_->OnAskShareExploration(ask);
  ASSERT_EQ(Popups().size(), 2u);
  OpenStrip(*Popups()[1]);
  const i32 deadline = Popups()[0]->Deadline().DayNumber();
  AddDays(61);
  EndDay();
  AddDays(1);
  EndDay();
  const std::vector<std::vector<i32>> saved = SaveAnswerPopups(*ui_);
  const std::vector<std::vector<i32>> expected{
      {static_cast<i32>(AnswerPopupKind::kPeace), deadline, 2, 1, kDiplomacyIdKind, 661, static_cast<i32>(kFrance)},
      {static_cast<i32>(AnswerPopupKind::kExchange), deadline, 0, 0, static_cast<i32>(kFrance)},
  };
  EXPECT_EQ(saved, expected);

  ui_->Popups().DeleteAll();
  std::vector<std::vector<i32>> file = saved;
  file.push_back({99, deadline, 0, 1, 5});                                             // no such kind
  file.push_back({static_cast<i32>(AnswerPopupKind::kPeace), deadline, 0, 1, 7});      // too short
  file.push_back({static_cast<i32>(AnswerPopupKind::kExchange), deadline, 0, 1, 5, 6});  // too long
  file.push_back({static_cast<i32>(AnswerPopupKind::kExchange), deadline, 0, 1, 90000});  // no country
  file.push_back({static_cast<i32>(AnswerPopupKind::kLoanExpired), deadline, 0, 1, 4712, 77});  // no loan
  RestoreAnswerPopups(*ui_, file);
  ASSERT_EQ(Popups().size(), 2u);
  EXPECT_EQ(SaveAnswerPopups(*ui_), expected);
  EXPECT_TRUE(Popups()[0]->IsMinimised());
  EXPECT_FALSE(Popups()[1]->IsMinimised());
  // Made again, the peace offer's arrival is not heard a second time.
  PlayedSounds().clear();
  Tick(1);
  EXPECT_TRUE(PlayedSounds().empty());
  AddDays(1);
  EndDay();
  ASSERT_EQ(Popups().size(), 1u);
  EXPECT_EQ(Posted(CQZEVT_REQ_DECLINE_PEACE).size(), 1u);
}

TEST_F(AnswerPopups, EveryKindHasItsMakerAndARequestWithoutItsSubjectMakesNothing) {
  for (std::size_t i = 0; i < kAnswerPopupKinds; ++i) EXPECT_NE(GetMenuHooks().answerPopups[i], nullptr) << i;
  // A peace offer from nobody, an invitation into no alliance.
  CPayloadEvent<CPeaceAnswerBody> peace(CQZEVT_OFFER_PEACE, CountryId(kPlayer));
  peace.Body().first = 97;
  ui_->OnOfferPeace(peace);
  CPayloadEvent<CAllianceRequestBody> invite(CQZEVT_EXEC_INVITE_ALLIANCE, CountryId(kPlayer));
  invite.Body().alliance = {kDiplomacyIdKind, 999};
  invite.Body().country = kFrance;
  ui_->OnInviteAlliance(invite);
  EXPECT_TRUE(Popups().empty());
}

// France's offer of money, Spain's invitation and a loan offer: the strips,
// then the peace offer opened (frames/popups-*.png), to be looked at.
TEST_F(AnswerPopups, TheStripsAndABoxAsPictures) {
  AddWar({kPlayer}, {kFrance});
  AddOffer(kFrance, kPlayer, {}, 661, 745.0f);
  OfferPeace(661);
  AddAlliance(alliance_type::kMilitary, {kCastile}, 662);
  CPayloadEvent<CAllianceRequestBody> invite(CQZEVT_EXEC_INVITE_ALLIANCE, CountryId(kPlayer));
  invite.Body().alliance = {kDiplomacyIdKind, 662};
  invite.Body().country = kCastile;
  ui_->OnInviteAlliance(invite);
  CGameDate expiry = CurrentGameDate();
  expiry.AddMonths(24);
  CLoanEvent loan(CQZEVT_OFFERLOAN, CountryId(kPlayer), CountryId(kCastile), 300.0f, 8, expiry, kPlayer);
  ui_->OnOfferLoan(loan);
  ASSERT_EQ(Popups().size(), 3u);
  DumpPopups("popups-strips");
  OpenStrip(*Popups()[0]);
  DumpPopups("popups-peace-open");
  OpenStrip(*Popups()[1]);
  DumpPopups("popups-invitation-open");
}

// --- two machines ------------------------------------------------------------------------------

// The player's machine as a client of a host in the same process: what the
// client sends goes over the loopback link under the client's identity, and
// what the host sends to every machine comes back over it.
class AnswerFromAClient : public AnswerPopups {
 protected:
  using Bytes = std::vector<u8>;

  void SetUp() override {
    AnswerPopups::SetUp();
    InstallHostChecks();
    savedManagers_ = GetHostManagerHooks();
    GetHostManagerHooks().diplomacy = &OfferToDiplomacyExecutor;
    CreateHostRequestDispatcher();
    CreateDiplomacyExecutor();
    pair_.Install();
    pair_.Remote().SetSender({1, false, kPlayer});
    host = false;
    GetRouterHooks().isHost = [] { return host; };
  }
  void TearDown() override {
    DestroyDiplomacyExecutor();
    DeleteHostRequestDispatcher();
    GetHostManagerHooks() = savedManagers_;
    GetPeerRequestHooks() = {};
    AnswerPopups::TearDown();
  }
  std::vector<Bytes> ClientSends() {
    host = false;
    GetScheduler().RouteAllDue();
    GetScheduler().SendOutgoingPackets();
    std::vector<Bytes> sent(pair_.Remote().Inbox().begin(), pair_.Remote().Inbox().end());
    pair_.Remote().ClearInbox();
    return sent;
  }
  std::vector<u32> HostRuns(const std::vector<Bytes>& messages) {
    host = true;
    for (const Bytes& message : messages) pair_.Remote().Send(message);
    pair_.Local().ReceiveAll();
    GetScheduler().RouteAllDue();
    GetScheduler().SendOutgoingPackets();
    std::vector<u32> types;
    for (const Bytes& message : pair_.Remote().Inbox()) types.push_back(LoadU32(message.data(), kPacketHeaderSize));
    pair_.Remote().ClearInbox();
    host = false;
    return types;
  }

  static inline bool host = false;
  CLoopbackPair pair_;
  HostManagerHooks savedManagers_;
};

TEST_F(AnswerFromAClient, AcceptingAPeaceOfferReachesTheHostOnlyAsARequestAndTheOfferGoesEverywhere) {
  AddWar({kPlayer}, {kFrance});
  AddOffer(kFrance, kPlayer, {}, 801);
  OfferPeace(801);
  ASSERT_EQ(Popups().size(), 1u);
  ClientSends();
  AnswerPopup& popup = *Popups()[0];
  OpenStrip(popup);
  ui_->DrawPopups();
  ClickButton(popup.AcceptButton());
  const std::vector<Bytes> sent = ClientSends();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(LoadU32(sent[0].data(), kPacketHeaderSize), CQZEVT_REQ_ACCEPT_PEACE);
  // Nothing changes on the client before the host has answered.
  EXPECT_NE(FindPeaceOfferById({kDiplomacyIdKind, 801}), nullptr);
  const std::vector<u32> types = HostRuns(sent);
  EXPECT_NE(std::find(types.begin(), types.end(), CQZEVT_EXEC_ACCEPT_PEACE), types.end());
  EXPECT_EQ(FindPeaceOfferById({kDiplomacyIdKind, 801}), nullptr);
}

TEST_F(AnswerFromAClient, AnAnswerForgedForAnotherCountryChangesNothing) {
  AddWar({kCastile}, {kFrance});
  AddOffer(kFrance, kCastile, {}, 802);
  // England's machine claims Castile's answer.
  CPayloadEvent<CPeaceAnswerBody> forged(CQZEVT_REQ_ACCEPT_PEACE, kDiplomacyHostId);
  forged.Body().first = kFrance;
  forged.Body().alliance = {kDiplomacyIdKind, 802};
  forged.Body().country = kCastile;
  const std::unique_ptr<CPacketEvent> packet = CPacketEvent::MakePacket(forged);
  ASSERT_NE(packet, nullptr);
  const Bytes bytes(packet->Message().begin(), packet->Message().end());
  const std::vector<u32> types = HostRuns({bytes});
  EXPECT_EQ(std::find(types.begin(), types.end(), CQZEVT_EXEC_ACCEPT_PEACE), types.end());
  EXPECT_NE(FindPeaceOfferById({kDiplomacyIdKind, 802}), nullptr);
}

}  // namespace
}  // namespace qz::test
