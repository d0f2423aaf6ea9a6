#pragma once
// CNativesServer: the host's keeper of the native peoples, the receiver
// {2, 8}. The natives grow every month; an army that enters their land may
// be attacked (a native army of country 97 that melts away again five days
// later unless it is still fighting); a conquistador's coming thins them
// once; a trading post is given up on request. Every decision goes to every
// machine as an event. Beside it: the province type class the natives, the
// battle display and the windows share, and the roll that resets a city's
// counters after a change of control.
#include "core/Types.h"
#include "core/objects/ObjectId.h"

namespace qz {

class CQZEvent;
class CUnit;

class CNativesServer {
 public:
  static constexpr CObjectId kId{IdKind::kHostManager, 8};
  static constexpr int kPacifyAfterDays = 5;

  // The month (21), requests 194 to 196, the pacification (198) and the
  // trading post's end (275); always 0.
  int OnEvent(CQZEvent& event);

  void MonthlyGrowth();
  void ConquistadorTest(u32 provinceId);
  void NativeAttack(u32 provinceId);
  // The chance in 100 that the natives attack now (the roll must fall
  // below it); 0 while they sleep (the console's switch) or where none live.
  i32 AttackOdds(u32 provinceId) const;
  bool PerhapsAttack(u32 provinceId);
  void Pacify(const CObjectId& unitId);
  void DestroyTradingPost(u32 provinceId);
};

// 0..9 by the province's region (4 for an unknown one or province).
int ProvinceTypeClass(u32 provinceId);
// The province's native population for every machine (host only; not for
// province 0).
void PostSetNatives(u32 provinceId, i32 count);
// Its owner is asked to disband the unit when it is in no battle or siege.
void DisbandIfFree(CUnit* unit);
// On the host, with that chance in 100, the city of the province loses its
// counters (event 123 to its owner).
void MaybeResetCityCounters(u32 provinceId, i32 chance);

CNativesServer* NativesServer();
void CreateNativesServer();
void DestroyNativesServer();
int OfferToNativesServer(CQZEvent& event);

}  // namespace qz
