#pragma once
// The window gallery's subjects: each sets the world and the player's
// interface up as a player would see them (a province selected, a unit
// picked, a country shown) and opens the window of a shot. False when the
// world holds no such subject, and the shot is skipped.
#include <initializer_list>
#include <string_view>

#include "core/Types.h"
#include "platform/drawables/Drawable.h"

namespace qz {
class CMainInterface;
class CDiplomacyWindow;
class CUnit;
}  // namespace qz

namespace qz::gallery {

// The instant tooltip of the open window at a point, drawn in a box beside
// it: the gallery shows what the player would read there.
class CRolloverShow : public CDrawable {
 public:
  int Draw(u32) override;
  bool active = false;
  i32 px = 0;
  i32 py = 0;
};
CRolloverShow& RolloverShow();

// Names compared as the player reads them, whatever their case.
bool SameText(std::string_view a, std::string_view b);

bool ShowCountryByArrow(CMainInterface& ui, const char* tag);
bool ShowFirstEvent(CMainInterface& ui);
// The event window on the first event that still asks its question, its
// choices at the foot of the panel.
bool ShowOpenDecision(CMainInterface& ui);
bool ShowEventScroll(CMainInterface& ui);
bool ShowFirstOffer(CMainInterface& ui);
bool ShowProvince(CMainInterface& ui, u32 id, i32 window);
bool PointAtEntry(CMainInterface& ui, u32 kind, i32& px, i32& py);
u32 CapitalOf(const char* tag);
u32 FrozenSea();
u32 StormySea();
u32 PortuguesePost();
bool ShowPlain(CMainInterface& ui, i32 window);
bool ShowLoanToAustria(CMainInterface& ui);
u32 GoldProvince();
bool LocateArmies(CMainInterface& ui);
CDiplomacyWindow* ShowDiplomacy(CMainInterface& ui, const char* tag, i32 view);
CUnit* UnitNamed(CMainInterface& ui, std::string_view name);
bool ShowUnits(CMainInterface& ui, std::initializer_list<std::string_view> names);
CUnit* CountryUnitNamed(const char* tag, std::string_view name);
bool ShowCentre(CMainInterface& ui, u32 province, i32 window);
bool ShowColonistIsland(CMainInterface& ui, bool traderTip);
bool ShowNativesBand(CMainInterface& ui);

// The diplomatic offers: peace, invitations, loans, the map's menu.
bool ShowPeaceWithFrance(CMainInterface& ui, bool compose);
void ClearPopups(CMainInterface& ui);
bool FrenchOfferWaits(CMainInterface& ui);
bool ShowFrenchOffer(CMainInterface& ui);
bool ClickFirstStrip(CMainInterface& ui);
bool InviteFromSpain(CMainInterface& ui);
bool OfferVenetianLoan(CMainInterface& ui);
bool MenuOverFrance(CMainInterface& ui);

// The sea battle, the crossing to Boulogne, its battle, siege and storm.
bool SquadronsMeet(CMainInterface& ui);
bool ShowKingsBattle(CMainInterface& ui);
bool ShowSiege(CMainInterface& ui);
bool StormBegun(CMainInterface& ui);
bool ShowStorm(CMainInterface& ui);
// Asked each frame until the King's Army fights at Boulogne in its fire
// (or shock) phase; then until it besieges the town.
bool CrossingReady(CMainInterface& ui, bool fire);
bool SiegeLaid(CMainInterface& ui);

}  // namespace qz::gallery
