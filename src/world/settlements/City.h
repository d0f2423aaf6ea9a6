#pragma once
// CCity: a colony, town or city, one class graded by its population. It
// carries its fortress, its five improvements, its manufactory and the
// three kinds of work under way (an improvement, a manufactory, the
// fortress's expansion), the symbols that show it on the map and the link to
// a siege of its province. Countries create cities (founding or reading
// their `city` blocks); the province keeps a pointer to its city and calls
// Update whenever it refreshes its drawing.
#include <array>
#include <memory>

#include "core/Types.h"
#include "core/objects/ObjectId.h"
#include "core/objects/PtrList.h"
#include "core/time/GameDate.h"
#include "platform/drawables/StatusBar.h"
#include "platform/sprites/SpriteSet.h"
#include "world/map/MapRect.h"
#include "world/provinces/ProvinceServices.h"
#include "world/settlements/Fortress.h"
#include "world/settlements/Settlement.h"

namespace qz {

class CProvince;
struct CCityChangeBody;

// Manufactory codes; 0 none.
namespace manufactory {
inline constexpr u32 kNone = 0;
inline constexpr u32 kLuxury = 1;
inline constexpr u32 kWeapons = 2;
inline constexpr u32 kNavalEquipment = 3;
inline constexpr u32 kRefinery = 4;
inline constexpr u32 kGoods = 5;
inline constexpr u32 kCount = 6;
}  // namespace manufactory

// The harbour symbol of a coastal city and the ships lying in it.
class CCityPortSprite : public CSpriteSet {
 public:
  CCityPortSprite();
  ~CCityPortSprite() override;

  // Each frame: the blockade and the shipyard show in the keys.
  void Update(bool blockaded, bool hasShipyard);
  // Updates from its province, then draws while visible.
  int Draw(u32 argument) override;
  void AddShip(void* ship);
  void RemoveShip(void* ship);
  void EmptyShips();

  CPtrList ships;
  u8 redraw = 0;
  u8 visible = 1;
  // Drawn bright while set: the tooltip marks the port under the pointer,
  // or the port of the fleet under it, for the frame it is shown.
  u8 highlight = 0;
  u32 provinceId = 0;
  u32 seaZone = 0;
};

class CCity : public CSettlement {
 public:
  static constexpr f32 kMaxPopulation = 999999.0f;
  static constexpr u32 kImprovementCount = 5;
  // Where the siege bar hangs from the city's place on the map.
  static constexpr CMapPoint kSiegeBarOffset{4, 8};
  // Population thresholds of the city sizes, colony levels and town levels.
  static constexpr std::array<f32, 7> kCitySizes{5000.0f,  10000.0f,  20000.0f,    40000.0f,
                                                 80000.0f, 200000.0f, 499995008.0f};
  static constexpr std::array<f32, 6> kColonySizes{200.0f, 300.0f, 400.0f, 500.0f, 600.0f, 700.0f};
  static constexpr std::array<f32, 4> kTownSizes{700.0f, 1400.0f, 2800.0f, 5000.0f};

  CCity();
  ~CCity() override;

  // Stores the population (at most 999,999) and the levels of the value
  // given, before that cut.
  void SetPopulation(f32 p);
  f32 GetPopulation() const { return population; }
  bool IsCity() const override { return population >= 5000.0f; }
  bool IsColony() const override { return population < 700.0f; }
  bool IsTown() const { return population >= 700.0f && population < 5000.0f; }
  f32 GetValue() const override { return value; }
  // The symbol's level key for the grade: 10..15 a city, 6..9 a town, 1..6 a colony.
  i32 GetSpriteLevel() const;
  // The townscape's level: the colony size (1 to 6), a town's size + 6, a
  // city's size + 9.
  i32 GetSettlementLevel() const { return GetSpriteLevel(); }

  void SetLocation(u32 provinceId) override;

  bool Has(CityBuilding building) const { return building_[static_cast<std::size_t>(building)] != 0; }
  void SetBuilding(CityBuilding building, bool built) { building_[static_cast<std::size_t>(building)] = built ? 1 : 0; }

  // The siege of this city's province that the registry names; a siege of
  // another province is not linked.
  void SetSiege(const CObjectId& id);
  void ClearSiege() { siege = nullptr; }
  bool IsBesieged() const;
  CCountry* GetBesieger() const;

  void MakeCapital();
  void ClearCapital();
  bool IsCapitalCity() const { return isCapital != 0; }

  void ClearManufactory();
  // Types outside 0..5 are ignored.
  void SetFacilityUnderConstruction(u32 type);
  void CompleteFacility();
  bool HasNoManufactory() const { return manufactoryType == 0 && facilityUnderConstruction == 0; }
  u32 GetManufactory() const { return manufactoryType; }

  // The fire icon sees every event; event 209 changes the city.
  int HandleEvent(CQZEvent& event) override;
  // The province's refresh: symbol keys, capital mark, siege state.
  void Update();
  // What drawing refreshes: the pictures of Update without its capital
  // mark, which sets the owner's capital and so belongs to the game's
  // days, not to whichever provinces a screen shows.
  void RefreshPictures();
  void RefreshSprites();

  // The `city` block after its "{": 0; -2 on an unknown key (reported).
  int Read(CStatementReader& reader) override;
  CListNode* ToValueNode() const override;

  u32 manufactoryType = 0;
  u32 facilityUnderConstruction = 0;
  CGameDate facilityDate;
  u8 isCapital = 0;
  CNamedObject* siege = nullptr;
  std::unique_ptr<CCityPortSprite> port;
  CFortress fortress;
  std::unique_ptr<CSpriteSet> fireIcon;
  std::unique_ptr<CSpriteSet> manufactoryIcon;
  std::unique_ptr<CSpriteSet> stabilityIcon;
  std::unique_ptr<CSpriteSet> barrackIcon;
  std::unique_ptr<CSpriteSet> armyIcon;
  // The siege strength bar, and the percent and level colour it shows.
  std::unique_ptr<CStatusBar> statusBar;
  i32 siegeBarPercent = 100;
  i32 siegeBarColour = 0;
  u32 improvementUnderConstruction = 0;
  CGameDate improvementDate;
  i32 sizeLevel = 0;
  i32 colonyLevel = 0;
  i32 townLevel = 0;
  f32 value = 0.0f;
  f32 population = 0.0f;

 private:
  void RekeyManufactoryIcon();
  // Unlinks the city and its port from the province it stands in.
  void Detach();
  void RefreshSiegeMarkers();
  void ApplyChange(const CCityChangeBody& body);
  void PostPendingWork(bool fortressRead, bool improvementRead, bool facilityRead) const;
  CCountry* Owner() const;

  std::array<u8, kImprovementCount> building_{};
};

}  // namespace qz
