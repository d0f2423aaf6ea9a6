#pragma once
// CProvince: the record of one province of the world map, one of the 1,477
// records of the province table (province.GetId() is {4, id}; record 0 is
// the null province, 1,473 to 1,476 the border pseudo-provinces). It holds
// the province's static geography (terrain, climate, area, region,
// continent, map positions), its economy inputs (tax, goods, manpower), its
// settlement and port, its political state (owner, controller, who has
// discovered it), its transient state (looted, blockaded, winter, storm),
// the units and combats in it and the sprites that show it.
//
// The province file fills the record (ProvinceFile.h); the records are
// reset for every game by InitProvinceState and live as long as the map.
// The neighbour list lives with the map (world/map/Neighbours.h) and is reached
// through the accessors below. Whatever the record asks of countries,
// cities, units and the drawing goes through ProvinceServices.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/Types.h"
#include "core/objects/IdHolders.h"
#include "core/objects/IdSpace.h"
#include "core/objects/NamedObject.h"
#include "core/objects/PtrList.h"
#include "core/time/GameDate.h"
#include "platform/drawables/Drawable.h"
#include "platform/sprites/SpriteSet.h"
#include "world/map/MapRect.h"
#include "world/provinces/ProvinceServices.h"
#include "world/settlements/Construction.h"

namespace qz {

class CAIAgent;
class CBitmapFont;
class CCentreOfTrade;
class CCity;
class CCityPortSprite;
class CCountry;
class CGoods;
class CLeader;
class CProvinceNeighbours;
class CProvincePictureInfo;
class CSettlement;
class CSurfaceImage;
class CTerritory;
class CTradingPost;
class CUnit;

// One landscape decoration of the province file: an animated weather
// sprite at (x, y) whose frame follows the terrain class and the kind.
struct CLandscapeDecoration {
  i32 x = 0;
  i32 y = 0;
  i32 kind = 0;
};

// Sums of unit strengths seen from one country.
struct CUnitStrengths {
  i32 atWar = 0;
  i32 neutral = 0;
  i32 sameSide = 0;
};

// The look of a province's natives on the map, as sprite library keys: the
// culture of the natives' lands by the province's type class (12 "azt" to
// 17 "mus"), and by their number a band (type 0 "army", action 0 "stand")
// or a village (type 3 "city", action 27 "none"); direction none, level 1.
struct NativesLook {
  i32 culture;
  i32 type;
  i32 action;
  friend constexpr bool operator==(const NativesLook&, const NativesLook&) = default;
};
NativesLook NativesLookFor(int typeClass, i32 natives);
// A people of fewer than 31 is a band: its figure stands before its camp.
bool IsNativesBand(i32 natives);
// The band's camp, the province's second natives sprite: the dwellings and
// the fire of the culture of its lands, keyed as a settlement of level 0
// (type 3 "city", action 27 "none", direction none).
CSpriteKeys NativesCampKeys(int typeClass);

class CProvince : public CNamedObject, public CDrawableLink {
 public:
  static constexpr std::size_t kTextSize = 256;
  static constexpr int kDefaultShade = 15;
  static constexpr int kMaxShade = 31;
  static constexpr u32 kDarkColourBit = 32;

  CProvince();
  ~CProvince() override;
  CProvince(const CProvince&) = delete;
  CProvince& operator=(const CProvince&) = delete;

  // Events addressed to the province, its save-game block and its map items.
  int HandleEvent(CQZEvent& event) override;
  int Read(CStatementReader& reader) override;
  virtual int Draw(u32 pass);
  // Deletes the combats and the queued constructions; empties the unit list
  // (the units are not the province's).
  virtual void ClearContents();

  // Back to an empty province: no owner, settlement, units or transient
  // state; geography and map positions stay.
  void InitProvinceState();
  // Forgets who discovered the province (the flag, the date, the per-country
  // bytes and the local player's seen mark).
  void ClearDiscovery();

  // --- identity ---------------------------------------------------------
  const CObjectId& GetId() const { return idHolder.GetId(); }
  // Sets the plain id and the receiver id {4, id}.
  void SetProvinceId(u32 id);
  bool IsNull() const { return provinceId == 0; }
  bool IsLand() const { return terrain < 5; }
  bool IsSea() const { return terrain == 5; }
  bool IsLake() const { return terrain == 6; }

  // --- accessors -------------------------------------------------------
  CCountry* GetOwner() const { return owner; }
  CCountry* GetController() const { return controller; }
  CGoods* GetGoods() const { return goods; }
  bool HasSettlement() const { return city != nullptr || tradingPost != nullptr; }
  // The city, else the trading post, else null.
  CSettlement* GetSettlement() const;
  void SetTradingPost(CTradingPost* post) { tradingPost = post; }
  // A city replaces a trading post, whose level adds ten people a level.
  void SetCity(CCity* newCity);
  void SetPort(CCityPortSprite* newPort);
  // The religion in effect: protestant and reformed provinces count as
  // catholic until their faith is allowed (event flags 1 and 2).
  int GetReligion() const;
  bool HasShipyard() const;
  bool HasBarrack() const;
  bool HasBailiff() const;
  bool HasCityRights() const;
  bool HasCourthouse() const;
  bool IsCapital() const;
  int GetFortLevel() const;
  bool HasCombats() const;
  bool HasUnits() const;
  bool IsWinter() const { return winter != 0; }
  int GetTolerancePercent() const;
  bool IsNeighbour(u32 id) const;
  bool HasForeignLandBorder() const;
  bool HasEnemyUnitOf(u32 countryId) const;
  bool HasHostileFortress(u32 countryId) const;
  CUnitStrengths SumUnitStrengths(const CCountry* country) const;
  const CLeader* GetStrongestEnemyCommander(u32 countryId) const;

  // Neighbours (kept with the map).
  const CProvinceNeighbours& Neighbours() const;
  int GetNeighbourCount() const;
  int GetLandNeighbourCount() const;
  bool IsCoastal() const;
  bool IsSeaNextToLand() const;
  bool HasBorderKind1() const;
  // The bounding box on the map and its centre.
  CMapRect GetBounds() const;
  CMapPoint GetCentre() const;

  // Soft errors for land provinces whose markers lie outside them or whose
  // port lies outside its sea zone, by the map's province lookup.
  void ValidatePositions() const;
  bool IsImperialProvince() const;

  // --- map colour, natives, discovery ---------------------------------
  void SetShade(int n);
  void AddShade(int n);
  void SetShownInColour(bool shown);
  void SetMapColour(u32 code);
  // Sets the native population (at most nativesMax; below 1 none) and shows
  // or hides the natives icon at the manufactory position.
  void SetNatives(i32 count);
  // The country has discovered the province (and its listed lakes).
  void Discover(u32 countryId);
  bool IsKnownBy(u32 countryId) const { return countryId < knownBy.size() && knownBy[countryId] != 0; }

  // --- settlement, neighbour and treaty-zone queries --------------------
  float GetCityPopulation() const;
  int GetManufactory() const;
  bool IsNationalProvinceOf(const CCountry* country) const;
  bool HasCentreOfTrade() const { return cot != nullptr; }
  // The provinces whose defence the combat server rates higher.
  bool IsKeyProvince() const;
  float GetTradingPostLevel() const;
  bool IsBesieged() const;
  CCountry* GetBesieger() const;
  // A land-reachable neighbour is owned and controlled by the country.
  bool IsAdjacentToOwnedBy(const CCountry* country) const;
  // A land-reachable neighbour with an owner is owned or controlled by it.
  bool IsAdjacentTo(const CCountry* country) const;
  // In the treaty zone, or coastal with a land-reachable neighbour in it.
  bool IsInZoneSPA() const;
  bool IsInZonePOR() const;
  // What the province adds to its owner's army and navy building.
  int GetArmyBuildValue() const;
  int GetNavyBuildValue() const;
  bool HasNoColonialSettlement() const;
  // The country's troops occupy the province: control passes to it or to
  // the owner it fights for, by an event to every machine.
  void TakeControl(CCountry* country);

  // --- revolt risk (RevoltRisk.cpp) ------------------------------------------
  // At least 0; 0 without an owner, for a trading post and for a colony.
  int GetRevoltRisk() const;
  // The eight provinces whose risk rises with the Dutch revolt.
  bool IsRevoltGroupProvince() const;
  // That rise: at least 1; 0 without an owner and in fantasy games.
  int GetRevoltGroupTerm() const;

  // --- seasons, supply and attrition (ProvinceSeason.cpp, ProvinceSupply.cpp)
  // The monthly roll of storm and winter and the seasonal sprites' frames.
  void RollSeason();
  // Back to no winter and no storm: a game's weather must not pass to the
  // next, whose first roll starts from it.
  void ClearSeason();
  // How many men the province feeds for the country (the flag is unused).
  i32 GetSupplyLimit(const CCountry* country, bool flag = false) const;
  std::string GetSupplyText(const CCountry* country) const;
  // Percent lost a month; besieging: the unit lies before the city.
  i32 GetAttritionRate(const CCountry* country, bool besieging = false) const;
  std::string GetAttritionText(const CCountry* country, bool besieging = false) const;
  // The country's units are in supply here.
  bool IsFriendlyFor(const CCountry* country) const;
  // A land-reachable neighbour in supply is held for the country.
  bool HasSuppliedNeighbour(const CCountry* country) const;
  // A friendly, unbesieged city that can be fed.
  bool IsSupplySourceFor(const CCountry* country) const;
  // Held for the country: by a friendly besieger, else a friendly controller.
  bool IsSupplyHeldFor(const CCountry* country) const;
  // Rebuilds the supply counts of the province's region for the country.
  // Not reentrant: it walks with the visit marks.
  void RecomputeSupply(const CCountry* country);
  // The sources of the region reached from here (marks what it visits).
  i32 CountSupplySources(const CCountry* country);
  // Hands the value to the visited neighbours, clearing their marks.
  void SpreadSupply(i32 value);
  // --- units, combats, control and blockade -----------------------------
  // These change countries' lists and ask the countries' relations, so the
  // country area defines them (country/province/ProvinceControl.cpp,
  // country/province/ProvinceUnits.cpp); callers are the country area and later.
  // Files a unit standing here: a fleet into the port when there is one,
  // else the unit list, the local player's units first.
  void AddUnit(CUnit* unit);
  void RemoveUnit(CUnit* unit);
  // kind 1 land battle, 2 naval battle, 3..5 siege; null for another kind.
  CNamedObject* CreateCombat(const CGameDate& start, int kind, const CObjectId& id);
  // Deletes the combat of that id when it is in this province's list.
  void RemoveCombat(const CObjectId& id);
  // The full owner change (never to none): settlements, control, territories.
  void SetOwner(CCountry* newOwner);
  // The owner's bookkeeping only.
  void ChangeOwner(CCountry* newOwner);
  void SetController(CCountry* country);
  void SetControllerQuiet(CCountry* country);
  // Nobody's again; the settlement is deleted.
  void ClearOwnership();
  // Enemy fleets of naval level 19 in the port's sea zone blockade it.
  void UpdateBlockade();
  // The pirates' warships in the port's sea zone.
  void UpdatePirates();
  // A sea next to land: UpdatePirates of every land neighbour.
  void RefreshCoastalNeighbours();

  // --- the record ------------------------------------------------------
  CReceiverIdHolder idHolder{this};

  std::vector<std::unique_ptr<CSurfaceImage>> landscapeSprites;  // made by the graphics service
  std::vector<CLandscapeDecoration> landscapeDecorations;        // the counted triples of the file
  CConstructionList constructions;                               // queued constructions
  std::array<char, kTextSize> label{};  // shown at a province hosting its centre of trade
  i32 shade = kDefaultShade;            // 0..31
  u32 colourColumn = 0;                 // map colour code; bit 32 marks the dark form
  u32 imperial = 0;
  u32 unnamedWord = 0;
  u8 territoryUpdateBusy = 0;
  u8 recomputeMarkByte = 0;
  u32 recomputeMark = 0;
  i32 pirates = 0;
  u8 whiteman = 0;
  CBitmapFont* labelFontSmall = nullptr;
  CBitmapFont* labelFontLarge = nullptr;
  CProvincePictureInfo* picture = nullptr;  // shared, owned by the province table
  i32 initialTax = 0;
  std::unique_ptr<COwningPtrList> combats;  // battles and sieges; null when none
  u32 freezes = 0;                          // column 7: a sea that freezes in winter
  u32 stormProne = 0;                       // column 8: a sea that can have storms
  u32 provinceId = 0;
  CCentreOfTrade* cot = nullptr;
  std::unique_ptr<CTypedPtrList<CUnit>> units = std::make_unique<CTypedPtrList<CUnit>>();
  i32 value = 0;       // column 5, kept
  i32 valueBonus = 0;  // column 17
  i32 tax = 0;
  i32 manpowerBase = 0;
  i32 climate = 0;
  i32 terrain = 0;  // below 5 land, 5 sea, 6 lake
  u8 flag9 = 0;     // yes/no columns 9, 13 and 16, kept
  u8 flag13 = 0;
  u8 flag16 = 0;
  i32 goldValue = 0;
  i32 religion = 0;
  i32 initialReligion = 0;
  std::array<u32, 3> lakes{};
  i32 continent = 0;
  i32 area = 0;
  i32 region = 0;
  i32 wilderness = 0;
  i32 nativesMax = 0;
  i32 natives = 0;
  i32 negotiation = 0;
  f32 ferocity = 0;
  f32 efficiency = 0;
  i32 tolerance = 0;
  i32 frontierExposure = 0;
  std::array<char, kTextSize> secondName{};
  u8 storm = 0;
  u8 stormByte = 0;
  u8 unnamedByte = 0;
  u8 conquistadorTested = 0;  // the natives have measured a conquistador here (host)
  CGameDate discoveryDate;
  u8 discovered = 0;
  u8 discoveryByte = 0;
  std::array<u8, kCountrySlotCount> knownBy{};
  u8 seen = 0;
  std::array<u8, kCountrySlotCount> countryFlags{};
  CGameDate nationalismDate;
  CCountry* owner = nullptr;
  CCountry* controller = nullptr;
  u8 looted = 0;
  u32 revoltCountry = 0;  // the country that may rise here (db\revolt.txt "minimum")
  CGameDate unlootDate;
  CGameDate fourthDate;
  u32 portSeaZone = 0;
  CMapPoint portPos;
  u8 winter = 0;
  CMapPoint cityPos;
  CMapPoint armyPos;
  CMapPoint armyPosCopy;
  CMapPoint manufactoryPos;
  CGoods* goods = nullptr;
  CCity* city = nullptr;
  CTradingPost* tradingPost = nullptr;
  std::unique_ptr<CSurfaceImage> stormStrip;
  std::unique_ptr<CSurfaceImage> iceStrip;
  CCityPortSprite* port = nullptr;
  u8 visible = 1;  // drawn in full colour (not dimmed)
  CSpriteSet nativesIcon;
  // A band's camp behind its figure (hidden for a village or no natives).
  CSpriteSet nativesCamp;
  CSpriteSet lootIcon;
  std::unique_ptr<CSurfaceImage> religionIcons;
  u8 blockaded = 0;
  CProvince* searchParent = nullptr;
  f32 searchCost = 0;
  f32 searchEstimate = 0;
  u8 inSearchQueue = 0;
  u8 routeMark = 0;  // the conquest route's spread from the sea, while a search runs
  i32 supplyCount = 0;  // sources of the supplied region, for the country last computed
  u8 supplyVisit = 0;   // set only while a supply recompute walks
  CTerritory* territory = nullptr;
  CAIAgent* agent = nullptr;  // given through CAIAgent::SetProvinceAgent

 private:
  bool CityHas(CityBuilding building) const;
};

}  // namespace qz
