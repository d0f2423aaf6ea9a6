#pragma once
// England (the player) at war with France over the sample world, for the
// peace window and the answer pop-ups: land provinces on the screen's lower
// rows (so that a right click there opens the map's menu), each owned and
// controlled as a test sets it, wars with their score tables, the packets
// the player's requests leave behind, and the sounds the interface plays.
#include <algorithm>
#include <memory>
#include <vector>

#include "WindowWorldTest.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/SettingsFile.h"
#include "core/objects/IdSpace.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/PeaceOffer.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/War.h"
#include "country/rulers/CountryReligion.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldNames.h"

namespace qz::test {

inline std::vector<i32>& PlayedSounds() {
  static std::vector<i32> sounds;
  return sounds;
}

class PeaceWorldTest : public WindowWorldTest {
 protected:
  static constexpr u32 kFrance = 2;
  static constexpr u32 kCastile = 4;
  static constexpr u32 kWarId = 77;

  void SetUp() override {
    WindowWorldTest::SetUp();
    ASSERT_TRUE(loaded_);
    ReleaseIdSpace();
    InitIdSpace(kNullId);
    ClearDiplomacyLists();
    SetMapZoom(2);
    SetMapScroll(9000, 3000);
    FindLandProvinces();
    ASSERT_GE(ids_.size(), 12u);
    ui_->SetName("England");
    ui_->religion.stateReligion = kCatholic;
    ui_->diplomats = 5.0f;
    ui_->treasury = 10000.0f;
    ui_->major = 1;
    ui_->capital = static_cast<i32>(ids_[0]);
    Hold(ids_[0], ui_, ui_);
    france_ = Foreign(kFrance, "France", ids_[1]);
    castile_ = Foreign(kCastile, "Castile", ids_[2]);
    PlayedSounds().clear();
    GetUiHooks().playEffect = [](i32 effect) { PlayedSounds().push_back(effect); };
    GetRouterHooks().isHost = [] { return false; };
    SetSettingsFile(&settings_);
    GetScheduler().Clear();
  }
  void TearDown() override {
    SetSettingsFile(nullptr);
    GetRouterHooks().isHost = nullptr;
    ClearDiplomacyLists();
    for (u32 id : ids_) GetProvince(id).knownBy.fill(0);
    ReleaseIdSpace();
    WindowWorldTest::TearDown();
  }

  // Land provinces on the screen's lower rows, below the window, each with
  // a point that hits it.
  void FindLandProvinces() {
    for (i32 row = 460; row < 590 && ids_.size() < 12; row += 12) {
      for (i32 px = 240; px < 790 && ids_.size() < 12; px += 3) {
        const CMapPoint m = ScreenToMap(px, row);
        const u32 id = ProvinceAt(m.x, m.y);
        if (!IsMapProvince(id) || !GetProvince(id).IsLand()) continue;
        if (std::find(ids_.begin(), ids_.end(), id) != ids_.end()) continue;
        ids_.push_back(id);
        points_.push_back({px, row});
      }
    }
  }
  // The province owned by one country and held by another (both in their
  // lists), known to the player.
  void Hold(u32 province, CCountry* owner, CCountry* controller) {
    CProvince& p = Use(province);
    p.owner = owner;
    p.controller = controller;
    p.knownBy[kPlayer] = 1;
    owner->ownedProvinces.AddTail(IntToListValue(static_cast<i32>(province)));
    controller->controlledProvinces.AddTail(IntToListValue(static_cast<i32>(province)));
  }
  CCountry* Foreign(u32 id, const char* name, u32 capital) {
    CCountry* country = CreateCountry(id);
    EXPECT_NE(country, nullptr);
    country->SetName(name);
    country->capital = static_cast<i32>(capital);
    country->major = 1;
    country->religion.stateReligion = kCatholic;
    Hold(capital, country, country);
    return country;
  }
  static std::unique_ptr<CAlliance> Side(std::vector<u32> members) {
    auto side = std::make_unique<CAlliance>();
    side->Init();
    side->type = alliance_type::kWarSide;
    side->members = std::move(members);
    return side;
  }
  // The war; the attackers' first member scores twice the score against
  // the defenders' first, so that the war stands at that score for both.
  CWar* AddWar(std::vector<u32> attackers, std::vector<u32> defenders, i32 score = 0) {
    auto* war = new CWar;
    war->SetId({kDiplomacyIdKind, kWarId});
    const u32 a = attackers.front(), d = defenders.front();
    war->SetSide(true, Side(std::move(attackers)));
    war->SetSide(false, Side(std::move(defenders)));
    if (score > 0) war->attackerScores.records[a].scores[d] = 2 * score;
    if (score < 0) war->defenderScores.records[d].scores[a] = -2 * score;
    DiplomacyLists().wars.AddTail(war);
    RecomputeRelationFlags();
    return war;
  }
  static CAlliance* AddAlliance(u32 type, std::vector<u32> members, u32 id) {
    auto* alliance = new CAlliance;
    alliance->Init();
    alliance->type = type;
    alliance->members = std::move(members);
    alliance->SetId({kDiplomacyIdKind, id});
    DiplomacyLists().alliances.AddTail(alliance);
    RecomputeRelationFlags();
    return alliance;
  }
  // A pending offer in the global list.
  static CPeaceOffer* AddOffer(u32 from, u32 to, std::vector<u32> provinces, u32 id, f32 cash = 0) {
    auto* offer = new CPeaceOffer;
    offer->SetId({kDiplomacyIdKind, id});
    offer->war = {kDiplomacyIdKind, kWarId};
    offer->from = from;
    offer->to = to;
    offer->cash = cash;
    offer->provinceCount = static_cast<u32>(provinces.size());
    for (std::size_t i = 0; i < provinces.size() && i < kMaxPeaceProvinces; ++i) offer->provinces[i] = provinces[i];
    DiplomacyLists().peace.AddTail(offer);
    return offer;
  }
  static std::vector<const CQZEvent*> Sent(u32 type) {
    std::vector<const CQZEvent*> sent;
    for (const auto& packet : GetScheduler().OutgoingPackets()) {
      if (packet->GetType() == type) sent.push_back(packet.get());
    }
    return sent;
  }
  void ClickOn(CInfoWindow& window, const CPictureButton& button) {
    Click(window, button.x + button.GetWidth() / 2, button.y + button.GetHeight() / 2);
  }

  struct Point {
    i32 x;
    i32 y;
  };
  std::vector<u32> ids_;
  std::vector<Point> points_;
  CCountry* france_ = nullptr;
  CCountry* castile_ = nullptr;
  CSettingsFile settings_;
};

}  // namespace qz::test
