#pragma once
// What a province draws on top of the coloured map, layer by layer as the
// map mode's flags word asks: the name of a centre of trade at its host
// province, weather, natives, loot and the settlement's pictures. Nothing is
// drawn for a province the local player has not discovered, and the
// sprites learn whether the province lies under fog before they draw.
#include "core/Types.h"
#include "world/map/MapRect.h"

namespace qz {

class CProvince;
class CQZEvent;
class CSurfaceImage;

// Bits of the map-mode flags word that the provinces draw for.
enum MapLayer : u32 {
  kLayerUnits = 0x00001,
  kLayerWeather = 0x00002,
  kLayerTradeCentreIcon = 0x00004,
  kLayerManufactory = 0x00008,
  kLayerSettlements = 0x00010,
  kLayerGoods = 0x00800,
  kLayerDiplomacy = 0x01000,
  kLayerTradeCentreNames = 0x02000,
  kLayerCapitals = 0x10000,
  kLayerConstructions = 0x20000,
  kLayerNationalMarker = 0x40000,
  kLayerTreatyZones = 0x80000,
};

// The province's own drawing (installed as its draw service) and its map
// items; both answer 0.
int DrawProvince(CProvince& province, u32 pass);
int DrawMapItems(CProvince& province, u32 pass);

// What the drawing asks of the countries (whether a province hosts a centre
// of trade it asks the province services). Unset: the countries' shields,
// religion icons and markers are not drawn.
struct ProvinceDrawHooks {
  // Capital shields and religions (layer kLayerCapitals).
  void (*drawCapitalItems)(CProvince& province, u32 pass) = nullptr;
  // Beside a settlement: the centre's owner shield, the national marker and
  // the diplomatic markers at capitals.
  void (*drawSettlementMarkers)(CProvince& province, u32 pass) = nullptr;
  // Treaty-zone markers (layer kLayerTreatyZones).
  void (*drawTreatyZones)(CProvince& province, u32 pass) = nullptr;
  // The icon of the centre of trade the province hosts, at the province
  // (layer kLayerTradeCentreIcon).
  void (*drawCentreIcon)(CProvince& province, u32 pass) = nullptr;
  // The province's units (layer kLayerUnits, only where the player sees).
  void (*drawUnits)(CProvince& province, u32 pass) = nullptr;
  // Their animation step, at each animation tick.
  void (*animateUnits)(CProvince& province, CQZEvent& event) = nullptr;
  void (*animatePortShips)(CProvince& province, CQZEvent& event) = nullptr;
};
ProvinceDrawHooks& GetProvinceDrawHooks();

// Draws a picture of the province at a map point, at half brightness
// where the province lies under fog: a map sprite through the map's
// transform, a plain picture at the point's screen position clipped to the
// viewport. An optional frame is chosen first (-1 keeps it).
void DrawOnMap(CSurfaceImage* picture, const CProvince& province, const CMapPoint& at, u32 pass, i32 frame = -1);

// Puts the picture where DrawOnMap would draw it, without drawing: a hit
// test then asks what the player sees. An optional frame is chosen first.
void PlaceOnMap(CSurfaceImage* picture, const CMapPoint& at, i32 frame = -1);
// The goods icon of a land province, placed where the goods layer draws it,
// lies under the screen point.
bool GoodsIconHit(const CProvince& province, i32 x, i32 y);

// The label's offset from the province centre at zoom shift z (0..4).
CMapPoint LabelOffset(int zoom);

// The frame of a capital's stability icon: the owner's stability -3..3 as
// 0..6.
i32 StabilityIconFrame(double stability);

}  // namespace qz
