#pragma once
// The parties of an accepted peace, the separate peace of one of them, and
// the text of the terms that the other countries' message shows.
#include <array>
#include <string>

#include "core/Types.h"
#include "core/objects/ObjectId.h"

namespace qz {

class CAlliance;
class CPeaceOffer;
class CWar;
struct CWarSide;

// Ledger categories of the cash of a peace.
inline constexpr u32 kExpensePeace = 14;
inline constexpr u32 kIncomePeace = 7;

// The terms of an offer, copied off it so that the offer can go before
// they are carried out.
struct CPeaceTerms {
  CObjectId war;
  u32 from = 0;
  u32 to = 0;
  i32 value = 0;
  u32 provinceCount = 0;
  std::array<u32, 3> provinces{};
  std::array<u32, 3> newOwners{};
  f32 cash = 0;
  u8 demanding = 0;
  u8 separateFrom = 0;
  u8 separateTo = 0;
  u8 annexation = 0;
  u8 religion = 0;
};
CPeaceTerms TermsOf(const CPeaceOffer& offer);

// One party of a peace: its war side (the attackers tried first), that
// side's score table, whether it makes peace alone, and its country.
struct CPeaceParty {
  CAlliance* side = nullptr;
  CWarSide* table = nullptr;
  bool separate = false;
  u32 country = 0;
};
CPeaceParty PeacePartyOf(CWar& war, u32 countryId, bool separate);

// The leaving party makes peace with every member of the other party's
// side and leaves its own side, whose remaining members gain a casus belli
// on it for a year.
void MakeSeparatePeace(const CPeaceParty& leaving, const CPeaceParty& other);

// "PEACETERM_ANNEX", "PEACETERM_CONV", "PEACETERM_QUO", or the cash and
// the provinces from the last to the first ("C, B & A.").
std::string PeaceTermsText(const CPeaceTerms& terms, u32 payer, u32 receiver);

}  // namespace qz
