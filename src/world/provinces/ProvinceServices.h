#pragma once
// What the province records and the goods table need of the parts of the
// game built around them: countries, settlements, units, event flags,
// computer players, the province window's pictures and the map's drawing.
// Each of those parts installs its functions here when it is built; until
// then a function that is not installed gives the neutral answer written
// beside it, so the world loads and answers questions on its own.
#include <filesystem>
#include <string_view>

#include "core/Types.h"

namespace qz {

class CAIAgent;
class CCity;
class CCityPortSprite;
class CCountry;
class CLeader;
class CNamedObject;
class CProvince;
class CQZEvent;
class CSpriteSet;
class CStatementReader;
class CSurfaceImage;
class CTradingPost;
class CUnit;
struct CGameDate;
struct CLandscapeDecoration;
struct CObjectId;
struct CMapPoint;

// The building bytes of a city that the province answers for.
enum class CityBuilding { kShipyard, kBarrack, kBailiff, kCityRights, kCourthouse };

// The province-window picture description of a column-3 name; the
// interface reads its contents. Descriptions are shared by name and owned
// by the province table.
class CProvincePictureInfo {
 public:
  virtual ~CProvincePictureInfo() = default;
};

struct ProvinceServices {
  // Countries. Unset: no ids (0), pagan state religion, no wars, no sides.
  u32 (*countryId)(const CCountry* country) = nullptr;
  int (*stateReligion)(const CCountry* country) = nullptr;
  bool (*isAtWarWith)(const CCountry* country, u32 otherId) = nullptr;
  bool (*isOnSameSide)(const CCountry* country, u32 otherId) = nullptr;
  // The country table's slot (null for none) and the number of slots walked.
  CCountry* (*countryAt)(u32 countryId) = nullptr;
  // The local player's country id (0 for none).
  u32 (*localPlayerId)() = nullptr;
  // Appends the province to the country's known-province list when absent.
  void (*addKnownProvince)(CCountry* country, u32 provinceId) = nullptr;
  // Removes a trading post from its owner's list and deletes it.
  void (*deleteTradingPost)(CTradingPost* post) = nullptr;
  // The goods table's country side: recompute one country's production per
  // goods index, read one entry, add economic victory points.
  void (*updateGoodsProduction)(CCountry* country) = nullptr;
  double (*goodsProduction)(const CCountry* country, int goodsIndex) = nullptr;
  void (*addEconomicVictoryPoints)(CCountry* country, double points) = nullptr;

  // What settlements and control changes ask of countries. Unset: the
  // production efficiency 1.0, no national provinces, no treaties, no
  // treaty zone barred; setting a capital and recomputing statistics do
  // nothing.
  double (*productionEfficiency)(const CCountry* country) = nullptr;
  void (*setCapitalProvince)(CCountry* country, u32 provinceId) = nullptr;
  void (*recomputeProvinceStatistics)(CCountry* country) = nullptr;
  bool (*isNationalProvince)(const CCountry* country, u32 provinceId) = nullptr;
  bool (*hasTreatyWith)(const CCountry* country, u32 otherId) = nullptr;
  bool (*isTreatyZoneBarred)(const CCountry* country, const CProvince& province) = nullptr;
  // The province economy's yearly tax income. Unset: 0.
  double (*yearlyTaxIncome)(const CProvince& province) = nullptr;

  // Sieges (a combat object of the registry). Unset: no siege is of any
  // province, and a linked siege has no besieger, count, mode, progress or
  // camp.
  u32 (*siegeProvince)(const CNamedObject* siege) = nullptr;
  bool (*siegeHasBesieger)(const CNamedObject* siege) = nullptr;
  CCountry* (*siegeBesieger)(const CNamedObject* siege) = nullptr;
  int (*siegeCount)(const CNamedObject* siege) = nullptr;
  int (*siegeMode)(const CNamedObject* siege) = nullptr;
  int (*siegeProgress)(const CNamedObject* siege) = nullptr;
  // The besiegers' camp, which the province animates and draws.
  CSpriteSet* (*siegeCamp)(const CNamedObject* siege) = nullptr;

  // Event flags 0 to 5. Unset: every flag clear.
  bool (*eventFlag)(int flag) = nullptr;

  // Settlements. Unset: no buildings, no capital, fortress level 0,
  // population 0, no manufactory, trading-post level 0, not a colony.
  bool (*cityHas)(const CCity* city, CityBuilding building) = nullptr;
  bool (*cityIsCapital)(const CCity* city) = nullptr;
  bool (*cityIsColony)(const CCity* city) = nullptr;
  float (*cityFortLevel)(const CCity* city) = nullptr;
  float (*cityPopulation)(const CCity* city) = nullptr;
  void (*citySetPopulation)(CCity* city, float population) = nullptr;
  int (*cityManufactory)(const CCity* city) = nullptr;  // first slot, 0 none, 1..5
  float (*tradingPostLevel)(const CTradingPost* post) = nullptr;
  // Gives a port its sea zone and map position; empties its ship list.
  void (*placePort)(CCityPortSprite* port, u32 seaZone, const CMapPoint& at) = nullptr;
  void (*emptyPort)(CCityPortSprite* port) = nullptr;

  // Units. Unset: no owner, active, strength 0, no commander.
  const CCountry* (*unitOwner)(const CUnit* unit) = nullptr;
  bool (*unitInactive)(const CUnit* unit) = nullptr;
  int (*unitStrength)(const CUnit* unit) = nullptr;
  const CLeader* (*unitCommander)(const CUnit* unit) = nullptr;
  int (*leaderRank)(const CLeader* leader) = nullptr;

  // Computer players: a country discovered a province (channel 16).
  void (*notifyDiscovery)(u32 countryId, u32 provinceId) = nullptr;

  // What the province's own work (its units, combats, control changes and
  // monthly economy) asks of later parts. Each unset entry does nothing or
  // answers: not a fleet, not moving, placed, no ships, no combat made.
  //   units (military): fleets, movement, the ships a fleet counts;
  bool (*unitIsFleet)(const CUnit* unit) = nullptr;
  bool (*unitIsMoving)(const CUnit* unit) = nullptr;
  bool (*unitSkipsPlacement)(const CUnit* unit) = nullptr;
  f32 (*unitWarships)(const CUnit* unit) = nullptr;
  f32 (*unitGalleys)(const CUnit* unit) = nullptr;
  //   a fleet leaves a port for the port's sea zone; the units of a
  //   province that changed hands check whether they are in exile;
  void (*moveUnitTo)(CUnit* unit, u32 provinceId) = nullptr;
  void (*updateExiled)(CProvince& province) = nullptr;
  //   a battle (kind 1, 2) or siege (3 to 5) of the province, made with the
  //   id and the start date;
  CNamedObject* (*createCombat)(CProvince& province, int kind, const CObjectId& id, const CGameDate& start) = nullptr;
  //   the natives server's attack on a province (host only);
  void (*startNativeAttack)(CProvince& province) = nullptr;
  //   a message of the type naming the province, for the local player;
  void (*postProvinceMessage)(int messageType, u32 provinceId) = nullptr;
  //   the centres of trade (the map's labels and its trade mode): whether
  //   the province hosts the centre it trades with, that centre's place in
  //   the table (-1 for none) and the number of centres;
  bool (*hostsCentreOfTrade)(const CProvince& province) = nullptr;
  int (*centreOfTradeIndex)(const CProvince& province) = nullptr;
  u32 (*centreOfTradeCount)() = nullptr;
  //   computer players: an owner change (22, 23) with the old owner, and
  //   a port's new blockade state.
  void (*notifyAgents)(int notification, CCountry* country, u32 provinceId) = nullptr;
  void (*notifyBlockade)(u32 provinceId, bool blockaded) = nullptr;

  // The province's events, save-game block and drawing. Unset: events are
  // not consumed (0), the block cannot be read (-2), nothing is drawn.
  int (*handleEvent)(CProvince& province, CQZEvent& event) = nullptr;
  int (*read)(CProvince& province, CStatementReader& reader) = nullptr;
  int (*draw)(CProvince& province, u32 pass) = nullptr;

  // Graphics. Unset: the province has no sprites (the records keep the
  // positions and decorations the sprites would show).
  CSurfaceImage* (*createSprite)(std::string_view file, std::string_view palette, int frames) = nullptr;
  CSurfaceImage* (*createLandscapeSprite)(const CProvince& province, const CLandscapeDecoration& decoration) = nullptr;
  // The terrain class of the province's type code (0 to 9) for the natives
  // icon's frame. Unset: the terrain class.
  int (*typeClass)(const CProvince& province) = nullptr;

  // Reads a picture description file. Unset: an empty description.
  CProvincePictureInfo* (*readPictureInfo)(const std::filesystem::path& file) = nullptr;
  // Adds the straits to the neighbour lists after the neighbour table.
  void (*loadStraits)() = nullptr;
};

ProvinceServices& GetProvinceServices();

// The country's id through the services; 0 for no country or while unset.
u32 CountryIdOf(const CCountry* country);

}  // namespace qz
