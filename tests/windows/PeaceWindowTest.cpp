// The peace window over the sample world: which page it opens on, the
// demand's threshold, the money's limits, the province list and the chosen
// provinces, the shields of a leader and of an ally, the request its send
// and no-tribute buttons post, and the stars and tombs of the war score.
#include <cstring>
#include <string>
#include <vector>

#include "PeaceWindowFixture.h"
#include "core/events/EventClasses.h"
#include "country/requests/RequestBodies.h"
#include "ui/menus/ContextMenu.h"
#include "windows/diplomacy/PeaceWindow.h"
#include "world/provinces/Province.h"

namespace qz::test {
namespace {

// Opens the peace window against a chosen enemy, drives it with clicks and mouse moves, and reads
// the result from the window's own getters and from the packets left with the scheduler. Each test
// sets up the war and the occupied provinces first, because the opening page, the buttons and the
// province list depend on them.
class PeaceWindows : public PeaceWorldTest {
 protected:
  // The target is set before the window is shown, so that it opens on the war with that enemy. A
  // wrong window is reported with EXPECT because ASSERT cannot be used in a function that returns
  // a value. The reference belongs to the interface.
  CPeaceWindow& OpenPeace(u32 enemy = kFrance) {
    ui_->targetCountry = enemy;
    ui_->ShowWindow(kWindowPeace);
    EXPECT_EQ(ui_->GetOpenWindowId(), kWindowPeace);
    return *dynamic_cast<CPeaceWindow*>(ui_->GetWindow(kWindowPeace));
  }
  // Any event: the window re-enables its controls first.
  void Touch(CPeaceWindow& window) { Send(window, CQZEVT_MOUSEMOVE, 799, 599); }
  // Gives the body only when exactly one peace request is waiting: none or two both yield null, so
  // a test that sends twice must clear the scheduler in between. The pointer leads into a queued
  // packet and must not be used after such a clearing.
  static const CPeaceOfferBody* Offer237() {
    const auto sent = Sent(CQZEVT_REQ_CREATE_PEACE_OFFER);
    return sent.size() == 1 ? BodyOf<CPeaceOfferBody>(*sent.front()) : nullptr;
  }
};

TEST_F(PeaceWindows, TheWindowOpensOnAnnexationThenConversionThenTheChoice) {
  struct Case {
    const char* name;
    bool frenchMajor;
    u32 ourFaith;
    u32 theirFaith;
    u32 conquerCapital;
    i32 page;
  };
  // Annexation needs a minor enemy and the setting at 1; conversion needs a reformed enemy faith
  // under our counter-reformed one. The second row fails annexation by being a major, the third by
  // the setting alone, and the last fails both tests and lands on the choice.
  const Case cases[] = {
      {"minor, capital taken, annexation allowed", false, kCatholic, kCatholic, 1, CPeaceWindow::kAnnexationPage},
      {"major of the reformed faith", true, kCounterReformed, kProtestant, 1, CPeaceWindow::kConversionPage},
      {"minor, annexation not allowed, reformed", false, kCounterReformed, kProtestant, 0,
       CPeaceWindow::kConversionPage},
      {"major of our faith", true, kCatholic, kCatholic, 1, CPeaceWindow::kChoicePage},
  };
  AddWar({kPlayer}, {kFrance});
  // France's capital in our hands, and no city left to it: a crushing score.
  GetProvince(ids_[1]).controller = ui_;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    france_->major = c.frenchMajor ? 1 : 0;
    ui_->religion.stateReligion = c.ourFaith;
    france_->religion.stateReligion = c.theirFaith;
    // SetUp registered this settings object, so the word must be written before the window opens
    // on its page.
    settings_.SetWord(kWordConquerCapital, c.conquerCapital);
    auto& window = OpenPeace();
    // AddWar was given no score, so neither score table was written: the 7 comes from France
    // having lost its capital.
    EXPECT_EQ(window.WarScore(), 7);
    EXPECT_EQ(window.CurrentPage(), c.page);
    ui_->ShowWindow(kWindowEmpty);
  }
}

TEST_F(PeaceWindows, CancelOnAnnexationGoesToConversionThenToTheChoice) {
  AddWar({kPlayer}, {kFrance});
  // The controller is changed directly because Hold would add the capital to France's owned list a
  // second time, SetUp having put it there already. The lists of controlled provinces stay as they
  // were.
  GetProvince(ids_[1]).controller = ui_;
  france_->major = 0;
  ui_->religion.stateReligion = kCounterReformed;
  france_->religion.stateReligion = kProtestant;
  settings_.SetWord(kWordConquerCapital, 1);
  auto& window = OpenPeace();
  ASSERT_EQ(window.CurrentPage(), CPeaceWindow::kAnnexationPage);
  EXPECT_STREQ(window.SpecialButton()->GetLabel(), KeyText("PCANNEX"));
  // Both special pages apply here, a minor with its capital taken and a reformed faith, so the
  // first cancel uncovers the conversion and the second the choice. Neither closes the window.
  ClickOn(window, window.CancelButton());
  EXPECT_EQ(window.CurrentPage(), CPeaceWindow::kConversionPage);
  EXPECT_STREQ(window.SpecialButton()->GetLabel(), KeyText("PCCONVERT"));
  ClickOn(window, window.CancelButton());
  EXPECT_EQ(window.CurrentPage(), CPeaceWindow::kChoicePage);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowPeace);
}

// The annexation message names the enemy's faith and the conversion's ours,
// each as it is: the counter-reformed faith stays counter-reformed there,
// while the heavens over the conversion call it the catholic one.
TEST_F(PeaceWindows, TheSpecialPagesNameEachFaithAsItIs) {
  struct Case {
    const char* name;
    bool frenchMajor;
    u32 ourFaith;
    u32 theirFaith;
    i32 page;
    const char* key;
    u32 namedFaith;
  };
  const Case cases[] = {
      {"annexation of a counter-reformed minor", false, kCatholic, kCounterReformed, CPeaceWindow::kAnnexationPage,
       "PCAMSG", kCounterReformed},
      {"conversion by a counter-reformed player", true, kCounterReformed, kProtestant, CPeaceWindow::kConversionPage,
       "PCRMSG", kCounterReformed},
  };
  AddWar({kPlayer}, {kFrance});
  GetProvince(ids_[1]).controller = ui_;
  settings_.SetWord(kWordConquerCapital, 1);
  // The message is split over several labels, and joining them loses the blanks and breaks at the
  // line ends. Both texts are therefore compared without them. The text is taken by value, so the
  // caller's string is untouched.
  auto withoutBlanks = [](std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
    return text;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    france_->major = c.frenchMajor ? 1 : 0;
    ui_->religion.stateReligion = c.ourFaith;
    france_->religion.stateReligion = c.theirFaith;
    auto& window = OpenPeace();
    ASSERT_EQ(window.CurrentPage(), c.page);
    ASSERT_NE(window.MessageBox(), nullptr);
    std::string shown;
    // The lambda captures nothing; the string it appends to travels through the untyped pointer
    // passed as the last argument.
    window.MessageBox()->ForEachLabel(
        [](CTextLabel& label, void* into) { *static_cast<std::string*>(into) += label.GetShownText(); }, &shown);
    EXPECT_EQ(withoutBlanks(shown), withoutBlanks(FormatKey(c.key, {"France", ReligionText(c.namedFaith)})));
    if (c.page == CPeaceWindow::kConversionPage) {
      EXPECT_EQ(std::string(window.OnRolloverInstant(window.x + 24, window.HeavensY() + 2)),
                FormatKey("PO_PD_J", {ReligionText(kCatholic)}));
    }
    ui_->ShowWindow(kWindowEmpty);
  }
}

TEST_F(PeaceWindows, AWarScoreOfZeroLeavesDemandingDisabledAndOneEnablesIt) {
  for (i32 score : {0, 1}) {
    SCOPED_TRACE(score);
    // Takes away the war of the round before, which would otherwise stay in the list under the
    // same id and with the other score.
    ClearDiplomacyLists();
    AddWar({kPlayer}, {kFrance}, score);
    auto& window = OpenPeace();
    ASSERT_EQ(window.CurrentPage(), CPeaceWindow::kChoicePage);
    EXPECT_EQ(window.WarScore(), score);
    Touch(window);
    EXPECT_EQ(window.DemandButton().disabled, score < 1 ? 1 : 0);
    // At score 0 the click falls on a disabled button and must leave the page alone; at 1 the same
    // click opens the composition.
    ClickOn(window, window.DemandButton());
    EXPECT_EQ(window.CurrentPage(), score < 1 ? CPeaceWindow::kChoicePage : CPeaceWindow::kCompositionPage);
    ui_->ShowWindow(kWindowEmpty);
  }
}

TEST_F(PeaceWindows, MoneyStopsAtTheTreasuryAt500WhenOfferingAndAt2000WhenDemanding) {
  struct Case {
    const char* name;
    f32 treasury;
    bool demand;
    i32 presses;
    f32 cash;
  };
  // Each press adds 250. From a treasury of 400 the second press would make 500, more than there
  // is, so 250 stays. From 10,000 the third to fifth presses are lost at 500. A demand ignores our
  // treasury of 10 and reaches 2000 with the eighth press, the ninth adding nothing.
  const Case cases[] = {
      {"offering from 400", 400.0f, false, 2, 250.0f},
      {"offering from 10,000", 10000.0f, false, 5, 500.0f},
      {"demanding, eight presses", 10.0f, true, 8, 2000.0f},
      {"demanding, a ninth press", 10.0f, true, 9, 2000.0f},
  };
  AddWar({kPlayer}, {kFrance}, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_->treasury = c.treasury;
    auto& window = OpenPeace();
    ClickOn(window, c.demand ? window.DemandButton() : window.OfferButton());
    ASSERT_EQ(window.CurrentPage(), CPeaceWindow::kCompositionPage);
    for (i32 i = 0; i < c.presses; ++i) ClickOn(window, window.PlusButton());
    ASSERT_NE(window.Offer(), nullptr);
    EXPECT_EQ(window.Offer()->cash, c.cash);
    Touch(window);
    EXPECT_EQ(window.PlusButton().disabled, 1);
    ClickOn(window, window.MinusButton());
    // One press takes back one step, as from 2000 to 1750. Multiples of 250 are exact in a float,
    // so comparing for equality is sound.
    EXPECT_EQ(window.Offer()->cash, c.cash - 250.0f);
    ui_->ShowWindow(kWindowEmpty);
  }
}

TEST_F(PeaceWindows, TheListHoldsOccupiedProvincesButNeverACapitalNorOneInAPendingOffer) {
  AddWar({kPlayer}, {kFrance}, 2);
  // Ours held by France; one of them already promised in France's offer.
  Hold(ids_[3], ui_, france_);
  Hold(ids_[4], ui_, france_);
  Hold(ids_[5], ui_, france_);
  // The offer goes from France to Castile and not to the player, yet the province in it must still
  // be missing from the player's list.
  AddOffer(kFrance, kCastile, {ids_[5]}, 501);
  // France's held by us, and France's capital in our hands too.
  Hold(ids_[6], france_, ui_);
  Hold(ids_[7], france_, ui_);
  GetProvince(ids_[1]).controller = ui_;
  auto& window = OpenPeace();
  // The enemy's capital is taken, but France is a major of our own faith, so no special page comes
  // before the choice.
  ASSERT_EQ(window.CurrentPage(), CPeaceWindow::kChoicePage);
  ClickOn(window, window.OfferButton());
  EXPECT_EQ(window.ListedProvinces(), (std::vector<u32>{ids_[3], ids_[4]}));
  EXPECT_EQ(window.ControllerOf(ids_[3]), kFrance);
  // Cancel on the composition leaves for the diplomacy window, unlike on the special pages, where
  // it moves to the next page.
  ClickOn(window, window.CancelButton());
  ASSERT_EQ(ui_->GetOpenWindowId(), kWindowDiplomacy);
  auto& again = OpenPeace();
  ClickOn(again, again.DemandButton());
  // The capital is also France's and in our hands, but is left out; the others keep the order in
  // which they were occupied.
  EXPECT_EQ(again.ListedProvinces(), (std::vector<u32>{ids_[6], ids_[7]}));
  EXPECT_EQ(again.ControllerOf(ids_[6]), kPlayer);
}

TEST_F(PeaceWindows, AFourthProvinceIsIgnoredOneChosenTwiceIsListedOnceAndBigCitiesGoToTheirOccupier) {
  AddWar({kPlayer}, {kFrance}, 3);
  for (u32 i = 3; i <= 7; ++i) Hold(ids_[i], france_, ui_);
  PlaceCity(ids_[3], france_, 700.0f);
  // Set again after PlaceCity, which is told only the owner, so that the province counts as
  // occupied by us whatever that call did.
  GetProvince(ids_[3]).controller = ui_;
  PlaceCity(ids_[4], france_, 699.0f);
  GetProvince(ids_[4]).controller = ui_;
  auto& window = OpenPeace();
  ClickOn(window, window.DemandButton());
  ASSERT_EQ(window.CurrentPage(), CPeaceWindow::kCompositionPage);
  // The second 3 is dropped as a repeat and the 6 as a fourth province, leaving 3, 4 and 5 in the
  // order chosen.
  for (u32 i : {3u, 3u, 4u, 5u, 6u}) window.ChooseProvince(ids_[i]);
  const CPeaceOffer& offer = *window.Offer();
  ASSERT_EQ(offer.provinceCount, 3u);
  EXPECT_EQ(offer.provinces[0], ids_[3]);
  EXPECT_EQ(offer.provinces[1], ids_[4]);
  EXPECT_EQ(offer.provinces[2], ids_[5]);
  // The limit for a city lies between 699 and 700: the one of 700 names us as new owner, while the
  // one of 699 and the province given no city here keep 0.
  EXPECT_EQ(offer.newOwners[0], kPlayer);
  EXPECT_EQ(offer.newOwners[1], 0u);
  EXPECT_EQ(offer.newOwners[2], 0u);
  EXPECT_EQ(window.OfferValue(), 6);
}

TEST_F(PeaceWindows, AReleaseInTheChosenBoxDropsOnlyAFilledRow) {
  AddWar({kPlayer}, {kFrance}, 3);
  for (u32 i = 3; i <= 5; ++i) Hold(ids_[i], france_, ui_);
  auto& window = OpenPeace();
  ClickOn(window, window.DemandButton());
  window.ChooseProvince(ids_[3]);
  window.ChooseProvince(ids_[4]);
  const i32 left = window.x + CPeaceWindow::kChosenLeft + 5;
  const i32 top = window.y + CPeaceWindow::kChosenTop;
  // Row 2 and the box's last pixel rows are empty: nothing moves.
  EXPECT_EQ(Click(window, left, top + 2 * CPeaceWindow::kChosenRow + 3), kConsumed);
  EXPECT_EQ(Click(window, left, window.y + CPeaceWindow::kChosenBottom), kConsumed);
  ASSERT_EQ(window.Offer()->provinceCount, 2u);
  // Row 0 goes and row 1 moves up.
  Click(window, left, top + 3);
  ASSERT_EQ(window.Offer()->provinceCount, 1u);
  EXPECT_EQ(window.Offer()->provinces[0], ids_[4]);
  // The slot that falls free is zeroed, so no old id is left beyond the count.
  EXPECT_EQ(window.Offer()->provinces[1], 0u);
  // Outside the box's sides the release is not the box's.
  EXPECT_FALSE(window.ReleaseInChosenBox(window.x + CPeaceWindow::kChosenLeft, top + 3));
  // The left edge itself is outside the box. Row 0 is filled at that height, so a wrong bound
  // would have removed it.
  EXPECT_EQ(window.Offer()->provinceCount, 1u);
}

TEST_F(PeaceWindows, SendPostsTheOfferFromTheLeaderForTheWholeSideAndGoesBack) {
  AddWar({kPlayer}, {kFrance}, 2);
  Hold(ids_[6], france_, ui_);
  auto& window = OpenPeace();
  ClickOn(window, window.DemandButton());
  window.ChooseProvince(ids_[6]);
  ClickOn(window, window.PlusButton());
  ClickOn(window, window.SendButton());
  // Both shields were left alone, so the offer speaks for both sides whole. The sender is still
  // the player in a demand; only the demanding flag turns the direction round.
  const CPeaceOfferBody* body = Offer237();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->from, kPlayer);
  EXPECT_EQ(body->to, kFrance);
  EXPECT_EQ(body->separateFrom, 0);
  EXPECT_EQ(body->separateTo, 0);
  EXPECT_EQ(body->demanding, 1);
  EXPECT_EQ(body->provinceCount, 1u);
  EXPECT_EQ(body->provinces[0], ids_[6]);
  EXPECT_EQ(body->cash, 250.0f);
  EXPECT_EQ(body->value, 2);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowDiplomacy);
}

TEST_F(PeaceWindows, AnAllyThatDoesNotLeadCannotToggleItsShieldAndMakesASeparatePeace) {
  // Castile leads our side; France leads theirs alone.
  AddWar({kCastile, kPlayer}, {kFrance});
  auto& window = OpenPeace();
  Touch(window);
  EXPECT_EQ(window.OurShield().disabled, 1);
  EXPECT_FALSE(window.OurShield().IsDown());
  // A party of 0 stands for the whole side. The player is second in its side's list and so not its
  // leader, which fixes our party to the player alone.
  EXPECT_EQ(window.OurParty(), kPlayer);
  ClickOn(window, window.OurShield());
  EXPECT_EQ(window.OurParty(), kPlayer);
  // France leads: its shield toggles between its side and itself.
  EXPECT_EQ(window.TheirShield().disabled, 0);
  EXPECT_EQ(window.TheirParty(), 0u);
  ClickOn(window, window.TheirShield());
  EXPECT_EQ(window.TheirParty(), kFrance);
  ClickOn(window, window.NoTributeButton());
  const CPeaceOfferBody* body = Offer237();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->from, kPlayer);
  EXPECT_EQ(body->separateFrom, 1);
  // A side of one: the offer goes to its leader, for the side.
  EXPECT_EQ(body->to, kFrance);
  // The shield had been set to France alone, but with no allies that is the same as the whole
  // side, so the request is not marked separate.
  EXPECT_EQ(body->separateTo, 0);
}

TEST_F(PeaceWindows, NoTributeSendsAnEmptyOfferAtOnceAndAContextMenuClosesTheWindows) {
  AddWar({kPlayer}, {kFrance}, 1);
  auto& window = OpenPeace();
  ClickOn(window, window.NoTributeButton());
  const CPeaceOfferBody* body = Offer237();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->provinceCount, 0u);
  EXPECT_EQ(body->cash, 0.0f);
  EXPECT_EQ(body->demanding, 0);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowDiplomacy);
  // Shown while the map's menu is open, the window ends on the map.
  GetScheduler().Clear();
  // The points run parallel to the province ids, so this click falls on France's capital.
  ui_->OpenContextMenu(points_[1].x, points_[1].y);
  ASSERT_NE(ui_->GetContextMenu(), nullptr);
  auto& fromMenu = OpenPeace();
  EXPECT_TRUE(ui_->ReturnFlag());
  ClickOn(fromMenu, fromMenu.NoTributeButton());
  // Holds only because the scheduler was emptied after the first request; with two waiting the
  // helper would return null.
  EXPECT_NE(Offer237(), nullptr);
  EXPECT_NE(ui_->GetOpenWindowId(), kWindowPeace);
  EXPECT_NE(ui_->GetOpenWindowId(), kWindowDiplomacy);
}

TEST_F(PeaceWindows, AnEmptyCompositionCannotBeSentAndAnEndedWarSendsThePlayerBack) {
  AddWar({kPlayer}, {kFrance}, 1);
  auto& window = OpenPeace();
  ClickOn(window, window.OfferButton());
  Touch(window);
  EXPECT_EQ(window.SendButton().disabled, 1);
  ClickOn(window, window.SendButton());
  EXPECT_TRUE(Sent(CQZEVT_REQ_CREATE_PEACE_OFFER).empty());
  // The war ends under the open window. The window finds out at the next event it gets, which is
  // why a touch follows.
  ClearDiplomacyLists();
  RecomputeRelationFlags();
  Touch(window);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowDiplomacy);
}

TEST_F(PeaceWindows, StarsAndTombsShowTheScoreAgainstTheTermsWorth) {
  struct Case {
    i32 score;
    i32 value;
    std::vector<i32> stars;
    std::vector<i32> tombs;
  };
  // A list has one picture for each point of the score. In stars, frame 1 marks points the terms
  // use and 2 the rest: 3 against 1 gives 1, 2, 2. In tombs, 2 marks points covered, 1 points left
  // over and 3 worth beyond the score: -2 against 4 gives 2, 2, 3, 3. Stars show no such excess,
  // and at -7 against 9 the tombs stop at seven.
  const Case cases[] = {
      {-5, 2, {}, {2, 2, 1, 1, 1}},
      {-2, 4, {}, {2, 2, 3, 3}},
      {-7, 9, {}, {2, 2, 2, 2, 2, 2, 2}},
      {0, 0, {}, {}},
      {3, 1, {1, 2, 2}, {}},
      {2, 5, {1, 1}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.score << " against " << c.value);
    EXPECT_EQ(CPeaceWindow::StarFrames(c.score, c.value), c.stars);
    EXPECT_EQ(CPeaceWindow::TombFrames(c.score, c.value), c.tombs);
  }
}

TEST_F(PeaceWindows, TheHeavensAndTheControlsExplainThemselves) {
  AddWar({kPlayer}, {kFrance}, -3);
  Hold(ids_[3], ui_, france_);
  auto& window = OpenPeace();
  const i32 hx = window.x + 24, hy = window.HeavensY() + 2;
  EXPECT_STREQ(window.OnRolloverInstant(hx, hy), KeyText("PO_PD_C"));
  ClickOn(window, window.OfferButton());
  // The height of the heavens is asked for again, since the page has changed since hy was taken.
  EXPECT_STREQ(window.OnRolloverInstant(hx, window.HeavensY() + 2), KeyText("PO_PD_C"));
  window.ChooseProvince(ids_[3]);
  const std::string name = GetProvince(ids_[3]).GetName();
  EXPECT_EQ(std::string(window.OnRolloverInstant(window.x + CPeaceWindow::kChosenLeft + 5,
                                                 window.y + CPeaceWindow::kChosenTop + 3)),
            FormatKey("POROLLPROV", {name, KeyText("POROLLOFFER")}));
  const CPictureButton& plus = window.PlusButton();
  EXPECT_EQ(std::string(window.OnRolloverInstant(plus.x + 2, plus.y + 2)),
            FormatKey("POROLLPLUS", {KeyText("POROLLOFFER")}));
}

// The window's pages as pictures (frames/peace-*.png), to be looked at.
TEST_F(PeaceWindows, ThePagesAsPictures) {
  AddWar({kPlayer}, {kFrance}, 2);
  for (u32 i = 3; i <= 6; ++i) Hold(ids_[i], france_, ui_);
  auto& window = OpenPeace();
  // Taken before the click, while the choice page is still showing.
  Dump("peace-choice");
  ClickOn(window, window.DemandButton());
  window.ChooseProvince(ids_[3]);
  window.ChooseProvince(ids_[5]);
  ClickOn(window, window.PlusButton());
  ClickOn(window, window.PlusButton());
  Dump("peace-composition");
  // Two provinces and two presses of money, 500 in all, are worth 6 together.
  EXPECT_EQ(window.OfferValue(), 6);
}

}  // namespace
}  // namespace qz::test
