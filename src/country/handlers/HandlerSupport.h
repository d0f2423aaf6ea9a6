#pragma once
// What the families of country handlers share: money routed to a country,
// every country's statistics recomputed, the local player's messages.
#include "core/Types.h"

namespace qz {

class CCountry;
struct CObjectId;

namespace handlers {

// A price as the ledger takes it: cut to a whole number.
f32 WholeAmount(f32 price);
// _CQZEVT_GAINMONEY_ or _CQZEVT_LOSEMONEY_ to the country, at once, here.
void RouteMoneyNow(const CCountry& country, u32 type, f32 amount, u32 category);
// Every country of the table recomputes its province statistics.
void RecomputeEveryCountry();
// The armies of every country look again whether they stand in exile, once
// a province changed hands; and the map takes the colours of its current
// mode again.
void UpdateEveryExile();
void RecolourMap();
// A sound effect for the local player when the country is his.
void PlayIfLocal(const CCountry& country, i32 effect);
// A game message to the local player when the country is his.
void TellIfLocal(const CCountry& country, u32 type, const char* first = "", const char* second = "");
// The same, opening on a province.
void TellIfLocalAt(const CCountry& country, u32 type, u32 provinceId);
// The province a message about the country opens on: its capital, or -1
// (none) when it has no capital on the map.
i32 CapitalToGoTo(const CCountry& country);

}  // namespace handlers

// The merchants' contest for a place in a centre of trade. The score of a
// rival with merchants there, for the draw 0..9 (at least 1); and the chance
// in percent that this country's merchant displaces the rival's.
i32 MerchantRivalScore(const CCountry& self, const CCountry& rival, f32 merchantsThere, i32 draw);
i32 MerchantDisplacementChance(const CCountry& self, const CCountry& rival);

// A cancelled construction's pending event of the type (59, 145, 150, 160
// or 285) that the receiver still waits for in the province loses its
// receiver, so that routing drops it when it falls due. How many did.
u32 ConstructionEventFilter(const CObjectId& receiver, u32 type, u32 provinceId);

}  // namespace qz
