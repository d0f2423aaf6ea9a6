/*
 * Sets up a world in which a test can fix each value the province rules ask for. The services
 * replaced in SetUp look up the nation behind a country pointer and answer from its entry in the
 * shared rules table, so a test changes an answer by writing to Rules. Provinces are taken through
 * Prov or Land, which note their old fields before the test changes them, while Link and CityIn
 * add neighbours and cities. TearDown undoes this in turn, with the clock and the fake services
 * still running while cities and provinces are dealt with.
 */
#pragma once
// The settlement fixture with what the revolt, supply and attrition rules
// read of countries faked per nation, a running clock on virtual time, and
// neighbour lists a test sets (emptied afterwards).
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/files/DataPath.h"
#include "core/files/TextDB.h"
#include "core/time/GameClock.h"
#include "os/system/VirtualTickSource.h"
#include "world/SettlementFixture.h"
#include "world/rules/ProvinceRuleServices.h"
#include "world/settlements/City.h"

namespace qz::test {

// One nation's answers. The defaults describe a nation without war taxes, modifiers or technology.
struct FakeRules {
  std::array<f32, 8> tolerance{};
  double stability = 0;
  CGameDate exhaustion{};  // zero: "today" is taken unless set
  bool exhaustionSet = false;
  i32 warTaxMonths = 0;
  CGameDate bankruptcy{};
  f32 revoltModifier = 0;
  std::array<bool, 99> sameSide{};
  // Kept apart from sameSide, and unlike it not set for the nation itself in SetUp.
  std::array<bool, 99> sameWarSide{};
  std::array<bool, 99> overlordOf{};
  i32 landTech = 0;
  i32 navalTech = 0;
  // countryAt returns null for a nation until a test sets this, even though Country(id) already
  // gives a pointer.
  bool exists = false;
};

class ProvinceRulesFixture : public SettlementFixture {
 public:
  // A city of 1,000 people (no colony) in the province, deleted after the
  // test.
  CCity& CityIn(u32 id) {
    // Each city is allocated on its own, so the reference handed out stays valid when the vector
    // grows.
    cities.emplace_back(std::make_unique<CCity>());
    CCity& city = *cities.back();
    city.SetPopulation(1000.0f);
    city.SetLocation(id);
    return city;
  }
  std::vector<std::unique_ptr<CCity>> cities;

 protected:
  // Static so that the service lambdas, which capture nothing, can read it; SetUp resets it
  // because it carries over from one test to the next.
  static inline std::array<FakeRules, 99> rules;
  static inline std::array<bool, 6> flags{};
  static inline bool fantasy = false;
  static inline bool dutch = false;

  static FakeRules& Rules(const CCountry* c) { return rules[Nation(c).id]; }

  void SetUp() override {
    SettlementFixture::SetUp();
    auto source = std::make_unique<os::VirtualTickSource>();
    ASSERT_TRUE(CGameClock::Start(15, std::move(source)));
    savedRules_ = GetProvinceRuleServices();
    rules.fill(FakeRules{});
    // A nation is on its own side from the start, so a test has to add only its friends.
    for (u32 id = 0; id < 99; ++id) rules[id].sameSide[id] = true;
    flags.fill(false);
    fantasy = dutch = false;
    // Three of the province services are replaced on top of what the base SetUp left; the others
    // stay as they are.
    ProvinceServices& s = GetProvinceServices();
    s.isOnSameSide = [](const CCountry* c, u32 other) { return other < 99 && Rules(c).sameSide[other]; };
    s.countryAt = [](u32 id) { return id < 99 && rules[id].exists ? Country(id) : nullptr; };
    s.eventFlag = [](int n) { return n >= 0 && n < 6 && flags[static_cast<std::size_t>(n)]; };
    ProvinceRuleServices& r = GetProvinceRuleServices();
    // The mask keeps the index inside the eight entries whatever religion is passed; 9, for
    // example, reads entry 1.
    r.tolerance = [](const CCountry* c, int religion) { return Rules(c).tolerance[static_cast<std::size_t>(religion & 7)]; };
    r.stability = [](const CCountry* c) { return Rules(c).stability; };
    r.exhaustionDate = [](const CCountry* c) {
      // Asked afresh on each call, so the default follows the clock when a test moves it with
      // SetToday.
      return Rules(c).exhaustionSet ? Rules(c).exhaustion : GameClock()->GetDate();
    };
    r.warTaxMonths = [](const CCountry* c) { return Rules(c).warTaxMonths; };
    r.lastBankruptcy = [](const CCountry* c) { return Rules(c).bankruptcy; };
    r.revoltModifier = [](const CCountry* c) { return Rules(c).revoltModifier; };
    r.isOnSameWarSide = [](const CCountry* c, u32 other) { return other < 99 && Rules(c).sameWarSide[other]; };
    r.isOverlordOf = [](const CCountry* c, u32 other) { return other < 99 && Rules(c).overlordOf[other]; };
    r.landTechLevel = [](const CCountry* c) { return Rules(c).landTech; };
    r.navalTechLevel = [](const CCountry* c) { return Rules(c).navalTech; };
    r.fantasy = [] { return fantasy; };
    r.dutch = [] { return dutch; };
  }

  void TearDown() override {
    cities.clear();
    for (u32 id : linked_) ProvinceNeighbours(id).Clear();
    // Goes backwards because a province may be noted twice. If its tax was 0 at first and 10 at
    // the second call, 10 is written and then 0, so the oldest value wins.
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
      const Kept& k = *it;
      CProvince& p = GetProvince(k.id);
      // These two are set to zero rather than restored, as Kept does not hold them.
      p.supplyCount = 0;
      p.supplyVisit = 0;
      p.tax = k.tax;
      p.climate = k.climate;
      p.continent = k.continent;
      p.area = k.area;
      p.freezes = k.freezes;
      p.stormProne = k.stormProne;
      p.winter = k.winter;
      p.looted = k.looted;
      p.blockaded = k.blockaded;
      p.port = k.port;
    }
    GetProvinceRuleServices() = savedRules_;
    CGameClock::Stop();
    SettlementFixture::TearDown();
  }

  static void SetToday(const CGameDate& date) { GameClock()->SetDate(date); }

  // The sample world's texts, for the lines the rules write.
  static void LoadTexts() {
    // The data root is global, so it points to the test data only while the texts load.
    const std::filesystem::path root = DataRoot();
    SetDataRoot(TestDataDir());
    ASSERT_TRUE(TextDB().Load(0));
    SetDataRoot(root);
  }

  // Gives the province these land-reachable neighbours (and no others).
  void Link(u32 id, std::initializer_list<u32> neighbours) {
    CProvinceNeighbours& list = ProvinceNeighbours(id);
    const int n = static_cast<int>(neighbours.size());
    // Both counts are the same, which makes every entry a land-reachable one. Allocate has to come
    // before the entries are stored by index.
    list.Allocate(n, n);
    int i = 0;
    for (u32 other : neighbours) list.StoreNeighbour(id, i++, {other, 0, 0});
    linked_.push_back(id);
  }

  // A province the test changes; the fields the rules read are put back.
  CProvince& Prov(u32 id) {
    CProvince& p = Use(id);
    // The copy must be taken before the caller gets the reference and starts changing fields.
    kept_.push_back({id, p.tax, p.climate, p.continent, p.area, p.freezes, p.stormProne, p.winter, p.looted,
                     p.blockaded, p.port});
    return p;
  }

  // Owned and controlled land of a nation, for the tests that need one.
  CProvince& Land(u32 id, u32 owner, u32 controller, i32 tax = 0) {
    // Goes through Prov, so the tax written below is put back after the test.
    CProvince& p = Prov(id);
    p.terrain = 0;
    p.owner = Country(owner);
    p.controller = Country(controller);
    p.tax = tax;
    return p;
  }

  // Prov fills this by position, so the order here must match its list. A new field needs a place
  // here, in Prov and in TearDown.
  struct Kept {
    u32 id;
    i32 tax, climate, continent, area;
    u32 freezes, stormProne;
    u8 winter, looted, blockaded;
    CCityPortSprite* port;
  };
  ProvinceRuleServices savedRules_;
  std::vector<Kept> kept_;
  std::vector<u32> linked_;
};

}  // namespace qz::test
