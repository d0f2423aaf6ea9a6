// The diplomacy window in the main interface over the sample world: picking
// the target from the map and the selected province, the two lists about
// the shown country, the action list's checks, the requests its lines and
// confirmations send, the hot keys of the bar and the map menu, and the
// texts the strips, confirmations and tooltips compose.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WindowWorldTest.h"
#include "actions/checks/HostChecks.h"
#include "actions/executors/DiplomacyExecutor.h"
#include "core/base/GameRand.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "core/packets/Packet.h"
#include "core/packets/PacketBridge.h"
#include "core/packets/PacketLoopback.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/War.h"
#include "country/province/MapModes.h"
#include "country/requests/RequestBodies.h"
#include "country/rulers/CountryReligion.h"
#include "country/rulers/Monarch.h"
#include "game/HostRequestDispatcher.h"
#include "platform/fonts/BitmapFont.h"
#include "ui/menus/ContextMenu.h"
#include "windows/diplomacy/DiplomacyTexts.h"
#include "windows/economy/LoanOfferWindow.h"
#include "windows/diplomacy/DiplomacyWindow.h"
#include "windows/diplomacy/DiplomaticActionList.h"
#include "windows/diplomacy/RelationStrips.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"

namespace qz::test {
namespace {

// The foreign countries of these tests. SetUp creates each with a capital on one of the land
// provinces found on screen; kHidden's capital is the one the player does not know, which makes
// that country unselectable.
constexpr u32 kFrance = 2;
constexpr u32 kScotland = 3;
constexpr u32 kCastile = 4;
constexpr u32 kHidden = 5;

// Fixture that builds one small, fixed situation: England as the player and four foreign
// countries, with capitals on five land provinces that lie on one screen row. A test changes
// relations, wars or money, opens the window through OpenOn, acts on it with clicks or
// ExecuteAction, and reads the requests back from the scheduler's outgoing packets. The static
// helpers AddAlliance and AddWar fill the shared diplomacy lists, so what they add is seen by the
// window and by the free functions alike.
class DiplomacyWindows : public WindowWorldTest {
 protected:
  void SetUp() override {
    WindowWorldTest::SetUp();
    ASSERT_TRUE(loaded_);
    // The id space and the diplomacy lists are reached through free functions and outlive a single
    // test, so both are set to a known empty state before anything is created.
    ReleaseIdSpace();
    InitIdSpace(kNullId);
    ClearDiplomacyLists();
    // Zoom and scroll must be fixed before FindLandRow runs, because it turns screen points into
    // provinces under the current view. A test that moved the view afterwards could no longer use
    // points_ for its clicks.
    SetMapZoom(2);
    SetMapScroll(9000, 3000);
    FindLandRow();
    // England and the four foreign countries need a province each. Stopping here keeps the
    // indexing up to ids_[4] below within bounds when the view shows too little land.
    ASSERT_GE(points_.size(), 5u);
    ui_->SetName("England");
    ui_->religion.stateReligion = kCatholic;
    // Enough diplomats and money that neither greys an action by default; the tests about
    // shortages lower these values themselves.
    ui_->diplomats = 5.0f;
    ui_->treasury = 1000.0f;
    ui_->major = 1;
    ui_->capital = static_cast<i32>(ids_[0]);
    Own(ids_[0], ui_);
    Foreign(kFrance, "France", ids_[1], true);
    Foreign(kScotland, "Scotland", ids_[2], false);
    Foreign(kCastile, "Castile", ids_[3], true);
    // A country whose capital England does not know.
    CCountry* hidden = Foreign(kHidden, "Hidden", ids_[4], false);
    // This has to follow Foreign, which marks the capital as known to the player by way of Own.
    GetProvince(ids_[4]).knownBy[kPlayer] = 0;
    (void)hidden;
    // The test plays a client: what the window asks for stays among the outgoing packets, where
    // Sent finds it, and nothing in the world changes.
    GetRouterHooks().isHost = [] { return false; };
    GetScheduler().Clear();
  }
  // Undoes SetUp, with the diplomacy lists emptied while the id space still stands, as the
  // alliances and wars in them carry ids. Knowledge is wiped for the five provinces alone, so a
  // test that touches others must restore them itself.
  void TearDown() override {
    GetRouterHooks().isHost = nullptr;
    ClearDiplomacyLists();
    for (u32 id : ids_) GetProvince(id).knownBy.fill(0);
    ReleaseIdSpace();
    WindowWorldTest::TearDown();
  }

  // Land provinces along one screen row, each with the point that hits it.
  // Below the window and its side panel, so that a click there is the map's.
  void FindLandRow() {
    // Each row starts over with empty lists, so the five provinces come from a single row. Once
    // five are found both loop conditions fail, and rowY_ keeps the row that succeeded. If no row
    // has five, the last one tried leaves fewer and SetUp's assertion fails.
    for (i32 row = 460; row < 590 && ids_.size() < 5; row += 10) {
      ids_.clear();
      points_.clear();
      rowY_ = row;
      for (i32 px = 240; px < 790 && ids_.size() < 5; px += 3) {
        const CMapPoint m = ScreenToMap(px, row);
        const u32 id = ProvinceAt(m.x, m.y);
        if (!IsMapProvince(id) || !GetProvince(id).IsLand()) continue;
        // Steps of 3 pixels hit the same province many times over. Keeping its first point alone
        // makes ids_ and points_ parallel: a click at (points_[i], rowY_) lands on ids_[i].
        if (std::find(ids_.begin(), ids_.end(), id) != ids_.end()) continue;
        ids_.push_back(id);
        points_.push_back(px);
      }
    }
  }
  // Gives the province to the owner, uncontested since owner and controller are the same, and
  // makes it known to the player whoever the owner is.
  void Own(u32 province, CCountry* owner) {
    CProvince& p = Use(province);
    p.owner = p.controller = owner;
    p.knownBy[kPlayer] = 1;
  }
  // Creates a country that England could pick as a target: it has a capital, owns it, and the
  // player knows it. Its faith is England's own, so cases about differing faiths must change it,
  // and those about a shared faith work as they are.
  CCountry* Foreign(u32 id, const char* name, u32 capital, bool major) {
    CCountry* country = CreateCountry(id);
    EXPECT_NE(country, nullptr);
    country->SetName(name);
    country->capital = static_cast<i32>(capital);
    country->major = major ? 1 : 0;
    country->totalProvinceValue = 10;
    country->religion.stateReligion = kCatholic;
    Own(capital, country);
    return country;
  }
  // Adds an alliance to the shared list, which holds it by raw pointer from then on. The order of
  // the members counts: the first acts as the leader, and the explanations for joining and leaving
  // depend on who that is.
  static CAlliance* AddAlliance(u32 type, std::vector<u32> members, u32 id) {
    auto* alliance = new CAlliance;
    alliance->Init();
    alliance->type = type;
    alliance->members = std::move(members);
    alliance->SetId({kDiplomacyIdKind, id});
    DiplomacyLists().alliances.AddTail(alliance);
    // The relation flags are derived from the lists, so they are recomputed after each addition;
    // otherwise the window would judge its actions by the situation before it.
    RecomputeRelationFlags();
    return alliance;
  }
  // A war's side is itself an alliance, of the war side type. It gets no id and does not go into
  // the alliance list; the war takes it over through the unique_ptr.
  static std::unique_ptr<CAlliance> Side(std::vector<u32> members) {
    auto side = std::make_unique<CAlliance>();
    side->Init();
    side->type = alliance_type::kWarSide;
    side->members = std::move(members);
    return side;
  }
  static CWar* AddWar(std::vector<u32> attackers, std::vector<u32> defenders, u32 id) {
    auto* war = new CWar;
    war->SetId({kDiplomacyIdKind, id});
    // True stands for the attackers and false for the defenders. Both sides are set before the war
    // is listed, so the recomputing below finds it complete.
    war->SetSide(true, Side(std::move(attackers)));
    war->SetSide(false, Side(std::move(defenders)));
    DiplomacyLists().wars.AddTail(war);
    RecomputeRelationFlags();
    return war;
  }
  // The province is selected first because the window takes its target from the selection as it
  // opens. The interface keeps the window object while others are shown, so a test can go on using
  // the returned reference after a loan window has been opened and left.
  CDiplomacyWindow& OpenOn(u32 province) {
    SelectProvince(province);
    ui_->ShowWindow(kWindowDiplomacy);
    EXPECT_EQ(ui_->GetOpenWindowId(), kWindowDiplomacy);
    return *dynamic_cast<CDiplomacyWindow*>(ui_->GetWindow(kWindowDiplomacy));
  }
  // Picks the queued packets of one type in the order they were queued. The pointers are borrowed
  // from the scheduler, so they must not be used after its queue is cleared or sent.
  static std::vector<const CQZEvent*> Sent(u32 type) {
    std::vector<const CQZEvent*> sent;
    for (const auto& packet : GetScheduler().OutgoingPackets()) {
      if (packet->GetType() == type) sent.push_back(packet.get());
    }
    return sent;
  }
  // Texts of the action lines in list order. Lines that are not actions do not appear here, which
  // is why the count can be lower than the list's LineCount.
  static std::vector<std::string> Keys(const CDiplomaticActionList& list) {
    std::vector<std::string> texts;
    for (const CDiplomaticActionLine* line : list.Actions()) texts.emplace_back(line->Text());
    return texts;
  }
  // Clicks an action where the list reports its line, greyed or not. A failed assertion here
  // returns from this helper alone; the calling test runs on and fails at its own next check.
  void ClickAction(CDiplomacyWindow& window, u32 action) {
    i32 px = 0, py = 0;
    ASSERT_NE(window.ActionList(), nullptr);
    ASSERT_TRUE(window.ActionList()->PointOf(action, px, py));
    Click(window, px, py);
  }
  void ClickButton(CDiplomacyWindow& window, CPictureButton& button) {
    Click(window, button.x + button.GetWidth() / 2, button.y + button.GetHeight() / 2);
  }
  // Switches to the relations view with the second radio button; the first one is the alliances
  // view. The gift actions and the sortable country list are tested after this switch.
  void ChooseRelationsView(CDiplomacyWindow& window) {
    CRadioButton& radio = *window.Views().buttons[1];
    Click(window, radio.x + radio.GetWidth() / 2, radio.y + radio.GetHeight() / 2);
    ASSERT_EQ(window.View(), CDiplomacyWindow::kRelationsView);
  }

  // The window with the side panel and the pop-up, as the map's pass draws
  // them, into a PNG picture.
  void DumpWithPanel(const std::string& name) {
    CImage* b = GetScreenImage();
    // Clears row by row over the visible width, two bytes to a pixel, because rows are a stride
    // apart that need not equal the width. Without it, leftovers of an earlier drawing would show
    // in the picture.
    for (i32 row = 0; row < b->height; ++row) std::memset(b->Row(row), 0, static_cast<std::size_t>(b->width) * 2);
    // The panel is drawn before the window, so where they overlap the window stays on top.
    if (CSurfaceImage* panel = ui_->SidePanel()) panel->Draw(0);
    if (CInfoWindow* open = ui_->GetWindow(ui_->GetOpenWindowId())) open->Draw(0);
    WriteFramePng(FrameDumpDir() / (name + ".png"), reinterpret_cast<const u16*>(b->pixels), b->width, b->height,
                  b->rowStride);
  }

  // Provinces by role, set by SetUp: index 0 is England's capital, 1 France's, 2 Scotland's, 3
  // Castile's and 4 that of the hidden country. points_ holds the screen x for the same index and
  // rowY_ the y they share.
  std::vector<u32> ids_;
  std::vector<i32> points_;
  i32 rowY_ = 0;
};

// --- the target ------------------------------------------------------------------------------

TEST_F(DiplomacyWindows, OpeningOnAForeignProvincePicksItsOwnerAndClosingPopsTheMapMode) {
  // A known political map mode is set first, so that the checks at the end can tell a mode that
  // was restored from one that just happens to be current.
  RecolorProvinces(kPlayer, kMapModePolitical);
  const size_t depth = ui_->MapModeDepth();
  auto& window = OpenOn(ids_[1]);
  ASSERT_NE(window.Target(), nullptr);
  EXPECT_EQ(window.Target()->GetCountryId(), kFrance);
  EXPECT_EQ(CurrentMapMode().mode, kMapModeDiplomacy);
  EXPECT_EQ(CurrentMapMode().countryId, kFrance);
  EXPECT_NE(window.ActionList(), nullptr);
  // Opening pushes exactly one map mode. Showing another window closes this one, and that must pop
  // it again, or the depth would grow with each opening.
  EXPECT_EQ(ui_->MapModeDepth(), depth + 1);
  ui_->ShowWindow(kWindowOwnProvince);
  EXPECT_EQ(ui_->MapModeDepth(), depth);
  EXPECT_EQ(CurrentMapMode().mode, kMapModePolitical);
  EXPECT_EQ(CurrentMapMode().countryId, kPlayer);
}

TEST_F(DiplomacyWindows, AnUnknownCapitalOrTheOwnProvinceNeverPicks) {
  // The target is read at once, since the next OpenOn brings up the same window on another
  // province.
  EXPECT_EQ(OpenOn(ids_[4]).Target(), nullptr);
  auto& window = OpenOn(ids_[0]);
  EXPECT_EQ(window.Target(), nullptr);
  EXPECT_EQ(window.ActionList(), nullptr);
  // The same rule asked directly: neither the player's own country nor one with an unknown capital
  // can be selected, while a minor country like Scotland can.
  EXPECT_FALSE(window.IsSelectableCountry(kPlayer));
  EXPECT_FALSE(window.IsSelectableCountry(kHidden));
  EXPECT_TRUE(window.IsSelectableCountry(kScotland));
}

TEST_F(DiplomacyWindows, MapClicksPickAForeignCountryClearOnTheOwnAndIgnoreUnownedLand) {
  // Opened on the own province the window has no target, so the one found after the click must
  // come from the map.
  auto& window = OpenOn(ids_[0]);
  EXPECT_EQ(Click(window, points_[2], rowY_), kConsumed);
  ASSERT_NE(window.Target(), nullptr);
  EXPECT_EQ(window.Target()->GetCountryId(), kScotland);
  EXPECT_EQ(CurrentMapMode().countryId, kScotland);
  // Unowned land is nobody's: nothing changes.
  GetProvince(ids_[3]).owner = nullptr;
  EXPECT_EQ(Click(window, points_[3], rowY_), kNotConsumed);
  EXPECT_EQ(window.Target()->GetCountryId(), kScotland);
  // A click on the own country is consumed too, but as a clearing: target and action list go, and
  // the map mode falls back to the player. The click on unowned land above was not consumed and
  // left the target alone.
  EXPECT_EQ(Click(window, points_[0], rowY_), kConsumed);
  EXPECT_EQ(window.Target(), nullptr);
  EXPECT_EQ(window.ActionList(), nullptr);
  EXPECT_EQ(CurrentMapMode().countryId, kPlayer);
}

// --- the lists ---------------------------------------------------------------------------------

TEST_F(DiplomacyWindows, RelationsListPutsMajorsFirstAndSortsByValueThenByName) {
  // Scotland gets the highest value on purpose. As a minor it must still come after both majors,
  // which shows that the grouping outranks the sort key.
  ui_->relations->At(kFrance)->SetValue(-150.0f);
  ui_->relations->At(kScotland)->SetValue(200.0f);
  ui_->relations->At(kCastile)->SetValue(50.0f);
  auto& window = OpenOn(ids_[0]);
  ChooseRelationsView(window);
  auto names = [&] {
    std::vector<std::string> list;
    CScrollBox* box = window.CountryList();
    // A missing list gives no names, so the comparison fails with a readable message instead of a
    // null access.
    for (i32 i = 0; box && i < box->LineCount(); ++i) {
      list.push_back(dynamic_cast<CRelationCountryLine*>(box->Line(i))->Name());
    }
    return list;
  };
  // Highest first among the majors, then the minor at +200; the unknown
  // capital is left out.
  EXPECT_EQ(names(), (std::vector<std::string>{"Castile", "France", "Scotland"}));
  // Each click on a sort button flips the direction, whichever button it is. It starts descending
  // by value; by name once gives ascending, by name again descending, and then by value gives
  // ascending, so France at -150 precedes Castile at +50. The first click happens to leave the
  // order as it was, hence the separate check of the direction.
  ClickButton(window, window.ByNameButton());
  EXPECT_FALSE(window.SortsDescending());
  EXPECT_EQ(names(), (std::vector<std::string>{"Castile", "France", "Scotland"}));
  ClickButton(window, window.ByNameButton());
  EXPECT_EQ(names(), (std::vector<std::string>{"France", "Castile", "Scotland"}));
  ClickButton(window, window.ByValueButton());
  EXPECT_EQ(names(), (std::vector<std::string>{"France", "Castile", "Scotland"}));
  EXPECT_EQ(CurrentMapMode().mode, kMapModeRelations);
}

// The cases sit in pairs on both sides of each band's edge. The edges are not mirrored around
// zero: the middle band runs from +74 down to -73, so -74 already has the next colour while +74
// does not.
TEST_F(DiplomacyWindows, RelationValuesTheirBandsAndSigns) {
  struct Case {
    i32 value;
    RelationRgb rgb;
  };
  const Case cases[] = {{200, {0, 96, 0}},   {175, {0, 96, 0}},      {174, {0, 164, 0}},   {125, {0, 164, 0}},
                        {124, {128, 255, 0}}, {75, {128, 255, 0}},   {74, {224, 224, 0}},  {-73, {224, 224, 0}},
                        {-74, {224, 128, 0}}, {-123, {224, 128, 0}}, {-124, {160, 64, 0}}, {-173, {160, 64, 0}},
                        {-174, {128, 0, 0}}, {-200, {128, 0, 0}}};
  for (const Case& c : cases) EXPECT_EQ(RelationBand(c.value), c.rgb) << c.value;
  EXPECT_EQ(RelationValueText(0), "0");
  EXPECT_EQ(RelationValueText(12), "+12");
  EXPECT_EQ(RelationValueText(-7), "-7");
  // The fraction is cut towards zero, not rounded: -42.7 gives -42 and 99.9 gives +99. Zero
  // carries a plus sign here, unlike in RelationValueText.
  EXPECT_EQ(OurRelationText(0.0f), "Our relations: +0");
  EXPECT_EQ(OurRelationText(-42.7f), "Our relations: -42");
  EXPECT_EQ(OurRelationText(99.9f), "Our relations: +99");
}

TEST_F(DiplomacyWindows, AloneAgainstThreeTheWarStripNamesThemAndWrapsIntoContinuations) {
  // Three names make the sentence too long for one strip, so it has to be spread over at least
  // two.
  AddWar({kPlayer}, {kFrance, kScotland, kCastile}, 30);
  auto& window = OpenOn(ids_[0]);
  ASSERT_NE(window.StripBox(), nullptr);
  const auto strips = window.StripBox()->Strips();
  ASSERT_GE(strips.size(), 2u);
  EXPECT_EQ(strips[0]->Kind(), strip_kind::kWar);
  EXPECT_EQ(strips[0]->PictureFrame(), strip_kind::kWar);
  std::string text;
  // Each strip holds a single line, and wrapping leaves the space at the end of the piece before
  // the break. Joining the pieces with nothing between them therefore gives back the whole
  // sentence, wherever the font made it break.
  for (const CAllianceStrip* strip : strips) {
    ASSERT_EQ(strip->Lines().size(), 1u);
    text += strip->Lines()[0];
  }
  EXPECT_EQ(text, "At war alone against France, Scotland and Castile");
  // The strips after the first are marked as continuations and use picture frame 0, so the war
  // picture is not repeated beside each line of the same sentence.
  for (std::size_t i = 1; i < strips.size(); ++i) {
    EXPECT_EQ(strips[i]->Kind(), strip_kind::kContinuation);
    EXPECT_EQ(strips[i]->PictureFrame(), 0);
  }
  EXPECT_FALSE(window.StripsEmpty());
}

TEST_F(DiplomacyWindows, AWordWiderThanTheStripTakesALineOfItsOwn) {
  CBitmapFont* font = RegularFont();
  ASSERT_NE(font, nullptr);
  const std::string giant(60, 'W');
  // Makes sure the word really is too wide in the loaded font; otherwise the test would pass
  // through ordinary wrapping or fail for the wrong reason.
  ASSERT_GT(font->GetTextWidth(giant), kStripTextWidth);
  const auto lines = WrapStripText(font, "at " + giant + " end", kStripTextWidth);
  // The wide word is neither cut nor dropped: it gets a line to itself. A space stays with the
  // word before it, while a line feed in the text forces a break and is itself removed, as the
  // next check shows.
  EXPECT_EQ(lines, (std::vector<std::string>{"at ", giant + " ", "end"}));
  EXPECT_EQ(WrapStripText(font, "one\ntwo", kStripTextWidth), (std::vector<std::string>{"one", "two"}));
}

TEST_F(DiplomacyWindows, AMarriageStripTellsItsEndAndNothingAtAllShowsNoAlliances) {
  // The empty state is checked before the marriage is added, because both openings give the same
  // window.
  auto& empty = OpenOn(ids_[0]);
  EXPECT_TRUE(empty.StripsEmpty());
  CAlliance* marriage = AddAlliance(alliance_type::kDynastic, {kCastile, kPlayer}, 40);
  // Days and months count from zero, so month 4 is May, as the rollover text below confirms. The
  // player is listed second among the members, yet the strip must name the other party.
  marriage->expiry = CGameDate(0, 4, 1620);
  auto& window = OpenOn(ids_[0]);
  EXPECT_FALSE(window.StripsEmpty());
  const auto strips = window.StripBox()->Strips();
  ASSERT_FALSE(strips.empty());
  EXPECT_EQ(strips[0]->Kind(), strip_kind::kRoyalMarriage);
  std::string text;
  for (const CAllianceStrip* strip : strips) text += strip->Lines()[0];
  EXPECT_EQ(text, "Royal marriage with Castile");
  CAllianceStripBox& box = *window.StripBox();
  // The strips have no usable positions until they have been drawn, so this must come before their
  // x and y are read.
  Dump("diplomacy-marriage");  // lays the strips out
  const char* date = box.GetRolloverText(strips[0]->x + 4, strips[0]->y + 4);
  ASSERT_NE(date, nullptr);
  EXPECT_STREQ(date, "Lasts until May 1620");
  // The window, asked at the same point, answers with the text of the strip box inside it.
  EXPECT_STREQ(window.OnRolloverInstant(strips[0]->x + 4, strips[0]->y + 4), "Lasts until May 1620");
}

TEST_F(DiplomacyWindows, NameListsJoinWithCommasAndAndAndWrapByWidth) {
  // The player is among the ids but is passed as the one to leave out, so three names remain. The
  // text already present is kept, and the width is too large to cause a break.
  std::string text = "x ";
  AppendWrappedNameList(text, {kFrance, kPlayer, kScotland, kCastile}, kPlayer, 99999);
  EXPECT_EQ(text, "x France, Scotland and Castile");
  // Id 98 is not in the list, so nobody is left out. The joining word goes in before the break,
  // which is why the first line ends with "and " and the feed comes directly before the next name.
  std::string wrapped;
  // France (60) fits in 100; Scotland brings it to 140: a line feed first.
  AppendWrappedNameList(wrapped, {kFrance, kScotland}, 98, 100);
  EXPECT_EQ(wrapped, "France and \nScotland");
  // When the excluded country is the sole entry nothing is appended, not even a separator.
  std::string none;
  AppendWrappedNameList(none, {kPlayer}, kPlayer, 99999);
  EXPECT_EQ(none, "");
}

// --- the actions ---------------------------------------------------------------------------------

TEST_F(DiplomacyWindows, TheGiftsFollowTheTreasuryToTheDucat) {
  auto& window = OpenOn(ids_[2]);
  ChooseRelationsView(window);
  auto enabled = [&](u32 action) {
    const CDiplomaticActionLine* line = window.ActionList()->FindAction(action);
    return line && line->IsEnabled();
  };
  // Each treasury tests a price from one side: at 24.9 no gift can be afforded, 25 is just enough
  // for an introduction, 249 adds the personal gift but not the state gift, and 250 allows all
  // three. Having exactly the price is enough.
  struct Case {
    f32 treasury;
    bool state, personal, introduction;
  };
  for (const Case& c : {Case{24.9f, false, false, false}, Case{25.0f, false, false, true},
                        Case{249.0f, false, true, true}, Case{250.0f, true, true, true}}) {
    ui_->treasury = c.treasury;
    // The list is built again after each change of the treasury, so that its lines are judged by
    // the new amount.
    window.BuildActionList(kScotland);
    EXPECT_EQ(enabled(25), c.state) << c.treasury;
    EXPECT_EQ(enabled(26), c.personal) << c.treasury;
    EXPECT_EQ(enabled(27), c.introduction) << c.treasury;
    // Action 28 does not depend on money, so it stays enabled even at 24.9.
    EXPECT_TRUE(enabled(28));
  }
  EXPECT_EQ(Keys(*window.ActionList()),
            (std::vector<std::string>{KeyText("DIP_STATE_GIFT"), KeyText("DIP_PERSONAL_GIFT"),
                                      KeyText("DIP_INTRODUCTION"), KeyText("DIP_WARNING"), KeyText("DIP_INSULT"),
                                      KeyText("DIP_EXCOMMUNICATION")}));
}

TEST_F(DiplomacyWindows, TheIntroductionSendsItsRequestWithItsPrice) {
  // Exactly the price of an introduction, so action 27 is open and the dearer personal gift, 26,
  // is greyed in the same list.
  ui_->treasury = 25.0f;
  auto& window = OpenOn(ids_[2]);
  ChooseRelationsView(window);
  // Drops whatever opening the window and changing the view may have queued, so that the packets
  // counted below come from the clicks.
  GetScheduler().Clear();
  // A greyed gift sends nothing.
  ClickAction(window, 26);
  EXPECT_TRUE(Sent(CQZEVT_REQ_RELATION).empty());
  ClickAction(window, 27);
  const auto sent = Sent(CQZEVT_REQ_RELATION);
  ASSERT_EQ(sent.size(), 1u);
  const auto* body = BodyOf<CRelationBody>(*sent[0]);
  // The request carries the action's own number as its kind, along with the price the client
  // reckoned. The sender's country comes first and the target second.
  EXPECT_EQ(body->kind, 27u);
  EXPECT_EQ(body->price, 25.0f);
  EXPECT_EQ(body->country, kPlayer);
  EXPECT_EQ(body->other, kScotland);
  // The window opened again on the same target.
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowDiplomacy);
  ASSERT_NE(window.Target(), nullptr);
  EXPECT_EQ(window.Target()->GetCountryId(), kScotland);
}

TEST_F(DiplomacyWindows, AtWarTheFirstLineIsPeaceAndItOpensThePeaceWindow) {
  // The war is added before the window opens, so the action list is built with peace as its first
  // line.
  AddWar({kPlayer}, {kFrance}, 31);
  auto& window = OpenOn(ids_[1]);
  ASSERT_NE(window.ActionList(), nullptr);
  const auto actions = window.ActionList()->Actions();
  ASSERT_FALSE(actions.empty());
  EXPECT_EQ(actions[0]->Action(), 6u);
  EXPECT_STREQ(actions[0]->Text(), KeyText("DIPPEACE"));
  window.ExecuteAction(kFrance, 6);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowPeace);
  // The peace window learns whom to talk to from the interface's targetCountry, which must be set
  // by the action and not left from earlier.
  EXPECT_EQ(ui_->targetCountry, kFrance);
}

TEST_F(DiplomacyWindows, TheAlliancesViewListsItsLinesInOrder) {
  auto& window = OpenOn(ids_[2]);
  // The order is fixed as well as the set, since lines are compared by position. No war and no
  // alliance exists here, so the first line is the declaration of war rather than peace.
  const std::vector<std::string> expected = {
      KeyText("DIPWAR"),    KeyText("DIPRTRADE"), KeyText("DIPOFFDYN"), KeyText("DIPOFFVAS"),
      KeyText("DIPANNEX"),  KeyText("DIPCNALL"),  KeyText("DIPBRKALL"), KeyText("DIPBANALL"),
      KeyText("DIPINVAL"),  KeyText("DIPJOINALL"), KeyText("DIPEXCDIS"), KeyText("DIPOLOAN")};
  EXPECT_EQ(Keys(*window.ActionList()), expected);
  // Twelve of the fifteen lines are actions; the other three are lines that Keys does not collect.
  EXPECT_EQ(window.ActionList()->LineCount(), 15);
}

TEST_F(DiplomacyWindows, AnnexationSendsItsOfferAndLeavesNoTarget) {
  auto& window = OpenOn(ids_[2]);
  GetScheduler().Clear();
  // Unlike an introduction, which reopens the window on the same country, this action sends at
  // once without a confirmation, moves the selection to the own capital and so leaves the window
  // with no target.
  window.ExecuteAction(kScotland, 4);
  ASSERT_EQ(Sent(CQZEVT_REQ_OFFER_ANNEXATION).size(), 1u);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowDiplomacy);
  EXPECT_EQ(window.Target(), nullptr);
  EXPECT_EQ(SelectedProvinceId(), ids_[0]);
}

TEST_F(DiplomacyWindows, WarOnAMarriedBrotherInFaithLatelyAtPeaceCostsSeven) {
  // Sets up each thing that makes this war dearer: a royal marriage, the common faith given by the
  // fixture, and a peace only 24 months old. The claim that would make it cheaper is added last.
  AddAlliance(alliance_type::kDynastic, {kPlayer, kScotland}, 41);
  CGameDate peace = CurrentGameDate();
  peace.AddMonths(-24);
  ui_->warDates[kScotland] = peace;
  CCasusBelli claim;
  claim.temporary = 1;
  // Expires in January 1610, still ahead of the game's date, so this temporary claim counts as
  // valid.
  claim.expiry = CGameDate(0, 0, 1610);
  ui_->relations->At(kScotland)->casusBelli.push_back(claim);
  EXPECT_EQ(WarStabilityCost(*ui_, kScotland), 7);
  const auto reasons = WarCostReasons(*ui_, kScotland);
  EXPECT_EQ(std::vector<std::string>(reasons.begin(), reasons.end()),
            (std::vector<std::string>{"AWDWRM", "AWDWREL", "AWDWQUAT"}));
  // Without the claim the cost rises from 7 to 9, and its absence becomes the first of the
  // reasons, ahead of the three that were there before.
  ui_->relations->At(kScotland)->casusBelli.clear();
  EXPECT_EQ(WarStabilityCost(*ui_, kScotland), 9);
  ASSERT_FALSE(WarCostReasons(*ui_, kScotland).empty());
  EXPECT_STREQ(WarCostReasons(*ui_, kScotland)[0], "AWDWCB");

  auto& window = OpenOn(ids_[2]);
  ClickAction(window, 5);
  ASSERT_EQ(window.Mode(), CDiplomacyWindow::kConfirmMode);
  const std::string& body = window.LastConfirmBody();
  const std::vector<std::string> parts = {FormatKey("AWDW1", {"Scotland"}), FormatKey("AWDWLS", {9}),
                                          KeyText("AWDWCB"),  KeyText("AWDWRM"), KeyText("AWDWREL"),
                                          KeyText("AWDWQUAT")};
  // Each search begins where the last match ended, so the parts must appear in this order: the
  // question, the cost of 9, then the four reasons. Other text may stand between them.
  std::size_t at = 0;
  for (const std::string& part : parts) {
    const std::size_t found = body.find(part, at);
    ASSERT_NE(found, std::string::npos) << part << " in " << body;
    at = found + part.size();
  }
  DumpWithPanel("diplomacy-war-confirmation");
  GetScheduler().Clear();
  // The request leaves when OK is clicked, not when the action is chosen, and the window returns
  // to its normal mode afterwards.
  ClickButton(window, window.OkButton());
  const auto sent = Sent(CQZEVT_REQ_SETUP_WAR);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(BodyOf<CSetupWarBody>(*sent[0])->target, kScotland);
  EXPECT_EQ(window.Mode(), CDiplomacyWindow::kNormalMode);
}

TEST_F(DiplomacyWindows, CancelLeavesTheConfirmationAndKeepsTheList) {
  auto& window = OpenOn(ids_[2]);
  ClickAction(window, 12);
  ASSERT_EQ(window.Mode(), CDiplomacyWindow::kConfirmMode);
  // The expected numbers come from the same count the game uses, so the test holds for any number
  // of known provinces. What they know is named before what we know.
  const ExchangeCounts counts = CountExchange(kPlayer, kScotland);
  EXPECT_EQ(window.LastConfirmBody(), FormatKey("AWEXCHANGE", {"Scotland", counts.theyKnow, counts.weKnow}));
  GetScheduler().Clear();
  ClickButton(window, window.CancelButton());
  EXPECT_EQ(window.Mode(), CDiplomacyWindow::kNormalMode);
  EXPECT_NE(window.ActionList(), nullptr);
  // Nothing may be sent on the way in or out of a cancelled confirmation; the queue was emptied
  // just before the click.
  EXPECT_TRUE(GetScheduler().OutgoingPackets().empty());
}

TEST_F(DiplomacyWindows, OKStaysGreyForANewAllianceWhileWeAreInOne) {
  // England is already in a military alliance with Castile, so a new one with Scotland can be
  // asked about but not confirmed.
  AddAlliance(alliance_type::kMilitary, {kPlayer, kCastile}, 42);
  auto& window = OpenOn(ids_[2]);
  window.ExecuteAction(kScotland, 8);
  ASSERT_EQ(window.Mode(), CDiplomacyWindow::kConfirmMode);
  // Gives the window an event to handle before the state of its OK button is read.
  Send(window, CQZEVT_MOUSEMOVE, 500, 500);
  EXPECT_TRUE(window.OkButton().disabled);
  GetScheduler().Clear();
  // A greyed OK neither sends nor closes the confirmation; the player can still cancel.
  ClickButton(window, window.OkButton());
  EXPECT_TRUE(GetScheduler().OutgoingPackets().empty());
  EXPECT_EQ(window.Mode(), CDiplomacyWindow::kConfirmMode);
}

TEST_F(DiplomacyWindows, ExpelAndLeaveActOnTheStoredAllianceWhileItLasts) {
  // The pointer is used for comparing ids below and belongs to the diplomacy list, so it must not
  // be used after ClearDiplomacyLists further down.
  CAlliance* league = AddAlliance(alliance_type::kMilitary, {kPlayer, kScotland, kCastile}, 43);
  auto& window = OpenOn(ids_[2]);
  window.ExecuteAction(kScotland, 10);
  ASSERT_EQ(window.Mode(), CDiplomacyWindow::kConfirmMode);
  // The window remembers the alliance by its id and not by a pointer, so an alliance that
  // disappears while the question is open can be noticed.
  EXPECT_EQ(window.StoredAlliance(), league->GetId());
  GetScheduler().Clear();
  ClickButton(window, window.OkButton());
  const auto bans = Sent(CQZEVT_REQ_BANNED_FROM_ALLIANCE);
  ASSERT_EQ(bans.size(), 1u);
  // The member to expel goes into first, while country names who is asking.
  EXPECT_EQ(BodyOf<CAllianceRequestBody>(*bans[0])->first, kScotland);
  EXPECT_EQ(BodyOf<CAllianceRequestBody>(*bans[0])->alliance, league->GetId());
  EXPECT_EQ(BodyOf<CAllianceRequestBody>(*bans[0])->country, kPlayer);
  // The alliance goes before OK: nothing is sent.
  window.ExecuteAction(kScotland, 11);
  ASSERT_EQ(window.Mode(), CDiplomacyWindow::kConfirmMode);
  ClearDiplomacyLists();
  GetScheduler().Clear();
  window.ExecuteAction(kScotland, 11);
  EXPECT_TRUE(Sent(CQZEVT_REQ_LEAVE_ALLIANCE).empty());
}

TEST_F(DiplomacyWindows, TheExchangeCountsEveryProvinceOnce) {
  // Scotland knows the whole map and the player none of it, so the first count is the full number
  // of provinces that can be exchanged.
  for (u32 id = 1; id <= kLastMapProvince; ++id) GetProvince(id).knownBy[kScotland] = 1;
  for (u32 id = 1; id <= kLastMapProvince; ++id) GetProvince(id).knownBy[kPlayer] = 0;
  ExchangeCounts counts = CountExchange(kPlayer, kScotland);
  EXPECT_EQ(counts.theyKnow, 1472);
  EXPECT_EQ(counts.weKnow, 0);
  // Province 1 is now known to the player alone and province 2 to both. Scotland's side loses
  // both, 1472 - 2 = 1470, and the player's side gains just province 1, as one that both know is
  // counted for neither.
  GetProvince(1).knownBy[kScotland] = 0;
  GetProvince(1).knownBy[kPlayer] = 1;
  GetProvince(2).knownBy[kPlayer] = 1;
  counts = CountExchange(kPlayer, kScotland);
  EXPECT_EQ(counts.theyKnow, 1470);
  EXPECT_EQ(counts.weKnow, 1);
  // The loops above changed the whole map, but TearDown resets the five provinces alone, so the
  // rest is put back here. The hidden capital must again be unknown to the player.
  for (u32 id = 1; id <= kLastMapProvince; ++id) GetProvince(id).knownBy.fill(0);
  for (u32 id : ids_) GetProvince(id).knownBy[kPlayer] = 1;
  GetProvince(ids_[4]).knownBy[kPlayer] = 0;
}

TEST_F(DiplomacyWindows, AWaitingDiplomatNamesTheDayMonthAndYear) {
  auto& window = OpenOn(ids_[2]);
  ui_->diplomaticDates[kScotland] = CGameDate(14, 2, 1601);
  i32 px = 0, py = 0;
  ASSERT_TRUE(window.ActionList()->PointOf(5, px, py));
  // Day 14 of a 31-day March is the 15th.
  EXPECT_EQ(std::string(window.OnRolloverDelayed(px, py)), FormatKey("DIPROL_NO_DELAYED", {15, "March", 1601}));
  EXPECT_STREQ(window.OnRolloverInstant(px, py), KeyText("DIPROL_NO_INSTANT"));
  // Half a diplomat is not enough for an envoy. The waiting date is still set at this point, so
  // the text also shows that a missing diplomat is reported ahead of the wait.
  ui_->diplomats = 0.5f;
  EXPECT_STREQ(window.OnRolloverDelayed(px, py), KeyText("DIPROL_DIPS_DELAYED"));
  ui_->diplomats = 5.0f;
  // A default date means that there is no wait.
  ui_->diplomaticDates[kScotland] = CGameDate{};
  // With a diplomat at hand and no wait, the line's own explanation.
  const char* own = window.OnRolloverDelayed(px, py);
  ASSERT_NE(own, nullptr);
  EXPECT_STREQ(own, KeyText("DIPROL_WAR0"));
}

// Each action line's explanation, in the situations that choose its text.
// Today is 1 January 1600: twelve months on is January 1601, three hundred
// months on January 1625.
TEST_F(DiplomacyWindows, EveryActionLineExplainsItselfByTheSituation) {
  auto& window = OpenOn(ids_[2]);
  ASSERT_NE(window.Target(), nullptr);
  // The monarch's diplomacy of 4 is the number expected in the texts for the state gift, the
  // insult and the excommunication below.
  ui_->monarch = std::make_unique<CGeneratedMonarch>();
  ui_->monarch->dip = 4;
  CCountry& scotland = *GetCountry(kScotland);
  const auto format = [](const char* key, std::initializer_list<TextArg> args) { return FormatKey(key, args); };
  const auto plain = [](const char* key) { return std::string(KeyText(key)); };
  // One situation: set changes the neutral state that the loop restores, action is the line asked
  // about, and text is the full explanation expected.
  struct Case {
    const char* name;
    std::function<void()> set;
    u32 action;
    std::string text;  // empty: no text
  };
  // The expected texts are formatted while the table is built, before any set runs, so they must
  // be written from names and dates rather than from the changed world. The changes themselves
  // wait until the loop calls them.
  const std::vector<Case> cases = {
      {"a marriage with another faith", [&] { scotland.religion.stateReligion = kProtestant; }, 0,
       format("DIPROL_RELIGION0", {ReligionText(kCatholic)})},
      {"a marriage", [] {}, 0, format("DIPROL_RELIGION1", {"January", 1625})},
      {"a marriage with a vassal", [] { AddAlliance(alliance_type::kVassalization, {kFrance, kScotland}, 66); }, 0,
       format("DIPROL_DYN_VASSAL", {"Scotland", "France"})},
      {"a broken marriage", [] {}, 1, format("DIPROL_DYNBRK0", {"Scotland", "January", 1601})},
      {"a vassal refused", [] {}, 2, plain("DIPROL_VASSAL1")},
      {"a vassal released", [] {}, 3, format("DIPROL_VASBRK0", {"Scotland", "January", 1601})},
      {"an annexation refused", [] {}, 4, plain("DIPROL_ANNEX1")},
      {"war", [] {}, 5, plain("DIPROL_WAR0")},
      {"war on an ally", [] { AddAlliance(alliance_type::kMilitary, {kPlayer, kScotland}, 60); }, 5,
       format("DIPROL_WAR2", {"Scotland"})},
      {"war in unrest", [&] { ui_->SetStability(-3); }, 5, plain("DIPROL_WAR3")},
      {"war too soon", [&] { ui_->diplomaticDates[kScotland] = CGameDate(0, 5, 1600); }, 5,
       format("DIPROL_WAR1", {"Scotland", "June", 1600})},
      {"peace talks", [] { AddWar({kPlayer}, {kScotland}, 61); }, 6, plain("DIPROL_PEACE0")},
      {"peace too soon",
       [&] {
         AddWar({kPlayer}, {kScotland}, 61);
         ui_->diplomaticDates[kScotland] = CGameDate(0, 7, 1600);
       },
       6, format("DIPROL_PEACE1", {"August", 1600})},
      {"an invitation into no alliance", [] {}, 7, format("DIPROL_INV2", {"Scotland"})},
      {"an invitation of the allied", [] { AddAlliance(alliance_type::kMilitary, {kCastile, kScotland}, 62); }, 7,
       format("DIPROL_INV1", {"Scotland", "Castile"})},
      {"an invitation of an enemy",
       [] {
         // Both parts are needed: an own alliance to invite into, since without one the answer
         // would be that of DIPROL_INV2, and a war with the country invited.
         AddAlliance(alliance_type::kMilitary, {kPlayer, kFrance}, 63);
         AddWar({kPlayer}, {kScotland}, 61);
       },
       7, format("DIPROL_INV3", {"Scotland"})},
      {"a new alliance", [] {}, 8, plain("DIPROL_CNA2")},
      {"a new alliance with the allied", [] { AddAlliance(alliance_type::kMilitary, {kCastile, kScotland}, 62); },
       8, format("DIPROL_CNA0", {"Scotland", "Castile"})},
      {"a new alliance while in one", [] { AddAlliance(alliance_type::kMilitary, {kPlayer, kFrance}, 63); }, 8,
       format("DIPROL_CNA1", {"France", "Scotland"})},
      {"joining while in one", [] { AddAlliance(alliance_type::kMilitary, {kPlayer, kFrance}, 63); }, 9,
       plain("DIPROL_JOIN1")},
      {"joining no alliance", [] {}, 9, ""},
      {"joining a side we fight",
       [] {
         // The enemy is Castile, the alliance's leader, and not Scotland, the country the window
         // is open on. The text must therefore name Castile.
         AddAlliance(alliance_type::kMilitary, {kCastile, kScotland}, 62);
         AddWar({kPlayer}, {kCastile}, 64);
       },
       9, format("DIPROL_JOIN2", {"Castile"})},
      {"joining where only the leader may let us in",
       [] { AddAlliance(alliance_type::kMilitary, {kCastile, kScotland}, 62); }, 9,
       format("DIPROL_JOIN3", {"Castile", "Castile"})},
      {"expelling an outsider", [] {}, 10, format("DIPROL_BAN0", {"Scotland"})},
      {"expelling a member we hold a claim on",
       [&] {
         // Expelling needs a common alliance, which the player leads here; the claim on Scotland
         // is what turns the explanation into DIPROL_BAN1.
         AddAlliance(alliance_type::kMilitary, {kPlayer, kFrance, kScotland}, 65);
         ui_->relations->At(kScotland)->permanentCasusBelli = 1;
       },
       10, format("DIPROL_BAN1", {"Scotland"})},
      {"leaving no alliance", [] {}, 11, plain("DIPROL_BRKMIL0")},
      {"leaving the alliance it leads", [] { AddAlliance(alliance_type::kMilitary, {kScotland, kPlayer, kFrance}, 65); },
       11, format("DIPROL_BRKMIL1", {"Scotland and France", "January", 1601})},
      {"leaving an alliance another leads",
       [] { AddAlliance(alliance_type::kMilitary, {kFrance, kPlayer, kScotland}, 65); }, 11,
       format("DIPROL_BRKMIL2", {"Scotland", "France"})},
      {"sharing discoveries", [] {}, 12, format("DIPROL_DISC0", {"Scotland"})},
      {"no line of that number", [] {}, 13, ""},
      {"trade again", [] {}, 22, format("DIPROL_ALL0", {"Scotland"})},
      {"an embargo", [] {}, 23, format("DIPROL_REFT0", {"Scotland", "Scotland"})},
      {"a loan", [] {}, 24, format("DIPROL_LOAN0", {"Scotland"})},
      {"a state gift", [] {}, 25, format("DIPROL_R0", {4})},
      {"an insult", [] {}, 29, format("DIPROL_R4", {4})},
      {"an excommunication", [] {}, 30, format("DIPROL_R5", {4})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the world back to neutral before each case, so the order of the table does not matter.
    // A case that changes anything not reset here would leak into those after it.
    ClearDiplomacyLists();
    for (u32 a : {kPlayer, kFrance, kScotland, kCastile}) {
      // Emptying the lists does not by itself take back the marks a war left in the relations, so
      // they are cleared in both directions between the four countries, and each country's summary
      // flag is refreshed from them.
      for (u32 b : {kPlayer, kFrance, kScotland, kCastile}) GetCountry(a)->relations->At(b)->atWar = 0;
      GetCountry(a)->relations->UpdateAtWarFlag();
    }
    // Comes after the lists are emptied; recomputed earlier, the flags would still reflect the
    // previous case's alliances and wars.
    RecomputeRelationFlags();
    ui_->relations->At(kScotland)->permanentCasusBelli = 0;
    scotland.religion.stateReligion = kCatholic;
    ui_->SetStability(1);
    ui_->diplomaticDates[kScotland] = CGameDate{};
    c.set();
    const char* text = window.GetActionRolloverText(c.action);
    // An empty expected text stands for no explanation, which the window reports as null and not
    // as an empty string.
    if (c.text.empty()) {
      EXPECT_EQ(text, nullptr);
    } else {
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(std::string(text), c.text);
    }
  }
}

TEST_F(DiplomacyWindows, TheViewsBackAndGotoExplainThemselves) {
  auto& window = OpenOn(ids_[2]);
  // Drawing gives the controls their places, so the middles computed below are where the window
  // looks for them.
  Dump("diplomacy-rollovers");  // places the controls
  const auto middle = [](const CSurfaceImage& control, i32& px, i32& py) {
    px = control.x + control.GetWidth() / 2;
    py = control.y + control.GetHeight() / 2;
  };
  i32 px = 0, py = 0;
  middle(*window.Views().buttons[0], px, py);
  EXPECT_STREQ(window.OnRolloverInstant(px, py), KeyText("DIWROLL_ALL_I"));
  EXPECT_STREQ(window.OnRolloverDelayed(px, py), KeyText("DIWROLL_ALL_D"));
  middle(*window.Views().buttons[1], px, py);
  EXPECT_STREQ(window.OnRolloverInstant(px, py), KeyText("DIWROLL_REL_I"));
  EXPECT_STREQ(window.OnRolloverDelayed(px, py), KeyText("DIWROLL_REL_D"));
  middle(window.BackButton(), px, py);
  EXPECT_STREQ(window.OnRolloverDelayed(px, py), KeyText("DIWROLL_BACK"));
  middle(window.GotoButton(), px, py);
  // The text names the current target, so it depends on the window having been opened on
  // Scotland's capital.
  EXPECT_EQ(std::string(window.OnRolloverDelayed(px, py)), FormatKey("DIWROLL_GOTO", {"Scotland"}));
  // Without a diplomat, the action list says so at once.
  ui_->diplomats = 0.0f;
  ASSERT_TRUE(window.ActionList()->PointOf(5, px, py));
  EXPECT_STREQ(window.OnRolloverInstant(px, py), KeyText("DIPROL_DIPS_INSTANT"));
}

// --- the hot keys --------------------------------------------------------------------------------

TEST_F(DiplomacyWindows, TheMenusDeclareWarOpensTheWindowOnTheRememberedOwnerAndAsksOnTheNextEvent) {
  // The selection stays on the own capital while the menu is opened over Scotland. The war must go
  // to the owner of the menu's province, so the two are kept apart on purpose.
  SelectProvince(ids_[0]);
  ui_->ShowWindow(kWindowOwnProvince);
  ui_->OpenContextMenu(points_[2], rowY_);
  ASSERT_EQ(ui_->MenuState().province, ids_[2]);
  CInterfaceButton* war = ui_->GetButton(32);
  ASSERT_NE(war, nullptr);
  ASSERT_NE(war->listener, nullptr);
  // Calls the button's listener directly, as pressing the bar's button would, while the diplomacy
  // window is not yet open.
  war->listener->OnButton(32);
  ASSERT_EQ(ui_->GetOpenWindowId(), kWindowDiplomacy);
  auto& window = *dynamic_cast<CDiplomacyWindow*>(ui_->GetWindow(kWindowDiplomacy));
  // The key opens the window and leaves the action pending; the confirmation appears when the next
  // event reaches the window. Until then the mode is still normal.
  EXPECT_TRUE(window.IsPending());
  EXPECT_EQ(window.Mode(), CDiplomacyWindow::kNormalMode);
  Send(window, CQZEVT_MOUSEMOVE, 500, 500);
  EXPECT_FALSE(window.IsPending());
  EXPECT_EQ(window.Mode(), CDiplomacyWindow::kConfirmMode);
  EXPECT_EQ(window.CurrentAction(), 5u);
  GetScheduler().Clear();
  ClickButton(window, window.OkButton());
  // Scotland is the target although the selected province was England's at the time the menu was
  // opened.
  ASSERT_EQ(Sent(CQZEVT_REQ_SETUP_WAR).size(), 1u);
  EXPECT_EQ(BodyOf<CSetupWarBody>(*Sent(CQZEVT_REQ_SETUP_WAR)[0])->target, kScotland);
  ui_->CloseContextMenu();
}

// --- the loan offer -------------------------------------------------------------------------------

TEST_F(DiplomacyWindows, TheLoanLineOffersToTheTargetAndBackReturnsToTheWindow) {
  auto& window = OpenOn(ids_[1]);
  ASSERT_NE(window.Target(), nullptr);
  // The action passes the target on through targetCountry and sends nothing yet; the offer itself
  // would come from the loan window.
  window.ExecuteAction(kFrance, 24);
  ASSERT_EQ(ui_->GetOpenWindowId(), kWindowLoanOffer);
  EXPECT_EQ(ui_->targetCountry, kFrance);
  auto& loan = *dynamic_cast<CLoanOfferWindow*>(ui_->GetWindow(kWindowLoanOffer));
  Click(loan, loan.BackButton().x + loan.BackButton().GetWidth() / 2,
        loan.BackButton().y + loan.BackButton().GetHeight() / 2);
  // Back returns to where the loan window was opened from, with France still as the target, and no
  // offer has been sent on the way.
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowDiplomacy);
  ASSERT_NE(window.Target(), nullptr);
  EXPECT_EQ(window.Target()->GetCountryId(), kFrance);
  EXPECT_TRUE(Sent(CQZEVT_OFFERLOAN).empty());
}

TEST_F(DiplomacyWindows, TheMenusLoanOffersToTheOwnerAndBackReturnsToTheMap) {
  SelectProvince(ids_[0]);
  ui_->ShowWindow(kWindowOwnProvince);
  ui_->OpenContextMenu(points_[2], rowY_);
  ASSERT_EQ(ui_->MenuState().province, ids_[2]);
  ASSERT_NE(ui_->GetContextMenu(), nullptr);
  // Here the loan is reached by the menu's own row, which must exist and be enabled before it can
  // be chosen.
  CHoverLabel* row = ui_->GetContextMenu()->FindRow(86);
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(row->enabled);
  ui_->GetContextMenu()->Choose(*row);
  ASSERT_EQ(ui_->GetOpenWindowId(), kWindowLoanOffer);
  EXPECT_EQ(ui_->targetCountry, kScotland);
  // Unlike opening the menu, choosing the row moves the selection to the province under it.
  EXPECT_EQ(SelectedProvinceId(), ids_[2]);
  ui_->CloseContextMenu();
  auto& loan = *dynamic_cast<CLoanOfferWindow*>(ui_->GetWindow(kWindowLoanOffer));
  Click(loan, loan.BackButton().x + loan.BackButton().GetWidth() / 2,
        loan.BackButton().y + loan.BackButton().GetHeight() / 2);
  // Opened from the map, the loan window goes back to the map; compare the test above, where it
  // goes back to the diplomacy window.
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowEmpty);
  EXPECT_TRUE(Sent(CQZEVT_OFFERLOAN).empty());
}

TEST_F(DiplomacyWindows, AHotKeyWithoutAnOwnerQueuesNothing) {
  // The owner is removed before the menu opens, so the province it remembers has nobody to act on.
  GetProvince(ids_[3]).owner = nullptr;
  SelectProvince(ids_[0]);
  ui_->ShowWindow(kWindowOwnProvince);
  ui_->OpenContextMenu(points_[3], rowY_);
  ui_->CloseContextMenu();
  auto& window = *dynamic_cast<CDiplomacyWindow*>(ui_->GetWindow(kWindowDiplomacy));
  // The window object gets the key although it is not the open one. With no owner to turn to it
  // must neither open itself nor leave an action pending for later.
  window.OnButton(32);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowOwnProvince);
  EXPECT_FALSE(window.IsPending());
  // Open on the own country: the interface's target is the player, so the
  // key queues nothing either.
  OpenOn(ids_[0]);
  window.OnButton(37);
  EXPECT_FALSE(window.IsPending());
}

TEST_F(DiplomacyWindows, AHotKeyWithTheWindowOpenActsOnItsTargetAtTheNextEvent) {
  auto& window = OpenOn(ids_[2]);
  // With the window already open, key 37 takes its target from the window and not from a menu. It
  // is deferred in the same way: pending now, and action 8 asks for confirmation at the next
  // event.
  window.OnButton(37);
  EXPECT_TRUE(window.IsPending());
  EXPECT_EQ(window.Mode(), CDiplomacyWindow::kNormalMode);
  Send(window, CQZEVT_MOUSEMOVE, 500, 500);
  EXPECT_EQ(window.Mode(), CDiplomacyWindow::kConfirmMode);
  EXPECT_EQ(window.CurrentAction(), 8u);
  EXPECT_EQ(window.LastConfirmBody(), FormatKey("AWCNEW", {"Scotland"}));
  GetScheduler().Clear();
  ClickButton(window, window.OkButton());
  // The new alliance is made and the target invited into it.
  const auto sent = Sent(CQZEVT_REQ_INVITE_ALLIANCE);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(BodyOf<CAllianceRequestBody>(*sent[0])->first, kScotland);
}

TEST_F(DiplomacyWindows, BackGoesToTheMapWithTheMapModeAsBefore) {
  RecolorProvinces(kPlayer, kMapModePolitical);
  const size_t depth = ui_->MapModeDepth();
  auto& window = OpenOn(ids_[2]);
  // Back leaves no window open and pops the pushed map mode, so both the depth and the mode match
  // what they were before the window opened.
  ClickButton(window, window.BackButton());
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowEmpty);
  EXPECT_EQ(ui_->MapModeDepth(), depth);
  EXPECT_EQ(CurrentMapMode().mode, kMapModePolitical);
}

// --- a request from the window that the host carries out -----------------------------------------

// England's window on a client (player 1); the host's checks, its request
// dispatcher and its diplomacy executor in the same process. What the
// client sends is taken over the loopback link under the client's
// identity; what the host then sends to every machine comes back over it.
class DiplomacyFromAClient : public DiplomacyWindows {
 protected:
  using Bytes = std::vector<u8>;

  void SetUp() override {
    DiplomacyWindows::SetUp();
    InstallHostChecks();
    // The hooks are saved before one of them is replaced, and TearDown puts them back, so later
    // tests do not offer their requests to an executor that is gone.
    savedManagers_ = GetHostManagerHooks();
    GetHostManagerHooks().diplomacy = &OfferToDiplomacyExecutor;
    CreateHostRequestDispatcher();
    CreateDiplomacyExecutor();
    pair_.Install();
    // The host sees incoming messages as sent by this player. That identity is what a request's
    // country is held against when a forged one arrives.
    pair_.Remote().SetSender({1, false, kPlayer});
    host = false;
    // Replaces the fixed answer set by the base fixture. The lambda captures nothing, so the
    // switch it reads has to be static; it is reset above because its value outlasts a test.
    GetRouterHooks().isHost = [] { return host; };
  }
  void TearDown() override {
    // The host's parts are taken down before the base fixture clears the lists and ids they work
    // with.
    DestroyDiplomacyExecutor();
    DeleteHostRequestDispatcher();
    GetHostManagerHooks() = savedManagers_;
    GetPeerRequestHooks() = {};
    DiplomacyWindows::TearDown();
  }

  // What the client has sent since the last call.
  std::vector<Bytes> ClientSends() {
    // Flushes the queue as the client; the messages arrive at the remote end, where they are
    // copied before its inbox is emptied. Calling it without using the result simply discards what
    // was sent so far.
    host = false;
    GetScheduler().SendOutgoingPackets();
    std::vector<Bytes> sent(pair_.Remote().Inbox().begin(), pair_.Remote().Inbox().end());
    pair_.Remote().ClearInbox();
    return sent;
  }
  // The host takes the messages and runs what it let through; answers how
  // many it let through, and keeps what it sent to every machine.
  u32 HostRuns(const std::vector<Bytes>& messages) {
    // The order matters: the messages are received and checked, the accepted ones are run, and the
    // packets this produces are flushed, all while host is true. The inbox is then copied to
    // hostSent_, replacing the last run's content, and the process is a client again.
    host = true;
    for (const Bytes& message : messages) pair_.Remote().Send(message);
    const u32 taken = pair_.Local().ReceiveAll();
    GetScheduler().RouteAllDue();
    GetScheduler().SendOutgoingPackets();
    hostSent_.assign(pair_.Remote().Inbox().begin(), pair_.Remote().Inbox().end());
    pair_.Remote().ClearInbox();
    host = false;
    return taken;
  }
  std::vector<u32> HostSentTypes() const {
    std::vector<u32> types;
    // The event type is the first value after the packet header, so it can be read without
    // unpacking the message.
    for (const Bytes& message : hostSent_) types.push_back(LoadU32(message.data(), kPacketHeaderSize));
    return types;
  }

  static inline bool host = false;
  CLoopbackPair pair_;
  std::vector<Bytes> hostSent_;
  HostManagerHooks savedManagers_;
};

// A seed whose first roll is 2 (mod 3) and second 50 (mod 100): the
// monarch's diplomacy counts one more, and half of the base goes through.
u32 SeedOfAGoodEnvoy() {
  for (u32 seed = 1;; ++seed) {
    GameRand rand(seed);
    // The second number is drawn only when the first one fits, so both tests apply to consecutive
    // rolls from a fresh generator, just as the host will draw them.
    if (rand.Next() % 3 == 2 && rand.Next() % 100 == 50) return seed;
  }
}

TEST_F(DiplomacyFromAClient, AnIntroductionFromTheWindowIsCheckedRunByTheHostAndReachesEveryMachine) {
  ui_->treasury = 25.0f;
  ui_->monarch = std::make_unique<CGeneratedMonarch>();
  ui_->monarch->dip = 5;
  CCountry* scotland = GetCountry(kScotland);
  ASSERT_NE(scotland, nullptr);
  scotland->treasury = 100.0f;
  auto& window = OpenOn(ids_[2]);
  ChooseRelationsView(window);
  // Discards anything sent while the window was opening, so that the click accounts for the single
  // message counted below.
  ClientSends();
  GetScheduler().Clear();
  // The client asks; nothing changes there until the host answers.
  ClickAction(window, 27);
  const std::vector<Bytes> sent = ClientSends();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(LoadU32(sent[0].data(), kPacketHeaderSize), CQZEVT_REQ_RELATION);
  EXPECT_EQ(ui_->treasury, 25.0f);
  EXPECT_EQ(ui_->diplomats, 5.0f);
  // The host lets it through, spends England's diplomat, dates the next
  // envoy and changes the relation, on every machine.
  LocalRand().Seed(SeedOfAGoodEnvoy());
  // The random generator is seeded directly before this call, so the host's first two rolls are
  // those SeedOfAGoodEnvoy looked for. Anything that drew a number in between would change the
  // result.
  EXPECT_EQ(HostRuns(sent), 1u);
  // Scotland, which did not know England's capital, learns it first.
  ASSERT_EQ(HostSentTypes(), (std::vector<u32>{CQZEVT_DISCOVERCOUNTRY, CQZEVT_DISCOVERPROVINCE, CQZEVT_USE_DIPLOMAT,
                                               CQZEVT_SET_SEND_DATE, CQZEVT_EXEC_RELATION}));
  EXPECT_TRUE(GetProvince(ids_[0]).IsKnownBy(kScotland));
  // The result's own values follow the packet header and the common event body: first the change
  // of the relation, then the price, four bytes each.
  const std::size_t body = kPacketHeaderSize + sizeof(CEventBody);
  const Bytes& result = hostSent_[4];
  f32 change = 0.0f, price = 0.0f;
  std::memcpy(&change, result.data() + body, 4);
  std::memcpy(&price, result.data() + body + 4, 4);
  // 50 x (5 + 1) x 10 x 0.0033, for the host's own price of an introduction.
  EXPECT_NEAR(change, 9.9f, 1e-4f);
  EXPECT_EQ(price, 25.0f);
  EXPECT_EQ(ui_->treasury, 0.0f);
  // The price moves from one treasury to the other: England falls from 25 to 0 and Scotland rises
  // from 100 to 125. Client and host share one world in this process, so the effect can be read
  // directly.
  EXPECT_EQ(scotland->treasury, 125.0f);
  EXPECT_EQ(ui_->diplomats, 4.0f);
  ASSERT_NE(ui_->relations, nullptr);
  EXPECT_NEAR(ui_->relations->At(kScotland)->GetValue(), 9.9f, 1e-4f);
  EXPECT_TRUE(ui_->diplomaticDates[kScotland].IsAfter(CurrentGameDate()));
  // The window, refreshed, now has no diplomat and no money for a second.
  ui_->ShowWindow(kWindowDiplomacy);
  window.BuildActionList(kScotland);
  const CDiplomaticActionLine* again = window.ActionList()->FindAction(27);
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->IsEnabled());
}

TEST_F(DiplomacyFromAClient, AForgedPriceOrAnotherCountrysEnvoyChangesNothing) {
  ui_->treasury = 1000.0f;
  auto& window = OpenOn(ids_[2]);
  ChooseRelationsView(window);
  ClientSends();
  GetScheduler().Clear();
  ClickAction(window, 27);
  std::vector<Bytes> sent = ClientSends();
  ASSERT_EQ(sent.size(), 1u);
  // The request's body starts right after the packet header, so this is where the price lies in
  // the raw message, after the window has filled it in.
  const std::size_t at = kPacketHeaderSize + offsetof(CRelationBody, price);
  // A gift priced at nothing is charged at the host's own price.
  const f32 nothing = 0.0f;
  std::memcpy(sent[0].data() + at, &nothing, 4);
  EXPECT_EQ(HostRuns(sent), 1u);
  // The request still goes through, but 1000 - 25 = 975: the price in the message has no influence
  // on what is paid.
  EXPECT_EQ(ui_->treasury, 975.0f);
  GetScheduler().Clear();
  // France's envoy sent in England's name is dropped, and so is one to a
  // country that is not there.
  struct Case {
    const char* name;
    u32 country;
    u32 other;
  };
  for (const Case c : {Case{"in France's name", kFrance, kScotland}, Case{"to nobody", kPlayer, 77},
                       Case{"to itself", kPlayer, kPlayer}}) {
    SCOPED_TRACE(c.name);
    // Built by hand instead of through the window, which offers no way to name another sender, an
    // absent country or the player as target.
    CPayloadEvent<CRelationBody> forged(CQZEVT_REQ_RELATION, kDiplomacyHostId);
    forged.Body().kind = 27;
    forged.Body().country = c.country;
    forged.Body().other = c.other;
    std::unique_ptr<CPacketEvent> packet = CPacketEvent::MakePacket(forged);
    const f32 treasury = ui_->treasury;
    const f32 diplomats = ui_->diplomats;
    // None is let through, and the host sends nothing in return, so no other machine hears of the
    // attempt and neither money nor diplomats are spent.
    EXPECT_EQ(HostRuns({Bytes(packet->Message().begin(), packet->Message().end())}), 0u);
    EXPECT_TRUE(hostSent_.empty());
    EXPECT_EQ(ui_->treasury, treasury);
    EXPECT_EQ(ui_->diplomats, diplomats);
  }
}

}  // namespace
}  // namespace qz::test
