#include "core/events/EventTrust.h"

#include <array>

#include "core/events/EventTypes.h"

namespace qz {
namespace {

// The types of each rule but the host's own, which is every other type.
struct TrustList {
  TrustRule rule;
  std::initializer_list<u32> types;
};

// Ranges are written out: the table is read by people checking a type.
const TrustList kTrustLists[] = {
    {TrustRule::kHostRequest,
     {33, 50, 60, 61, 62, 63, 64, 65, 66, 67, 74, 95, 96, 97, 98, 107, 108, 109, 110, 111, 112, 124, 129, 158, 175, 185, 188, 195, 212, 224, 225,
      226, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 242, 243, 264, 266, 280, 283, 296}},
    // The combat server's: a unit leaving its combat, a move cancelled (the
    // assault, 33, is listed above).
    {TrustRule::kHostRequest, {29, 46}},
    // The unit server's: the load of two fleets mended after a transfer.
    {TrustRule::kHostRequest, {121}},
    {TrustRule::kOwnRequest, {56, 84, 104, 106, 132, 134, 145, 150, 155, 182, 186, 214, 221, 270, 274}},
    // The empty army, army aboard or fleet the unit windows make as a
    // partner for a reorganisation.
    {TrustRule::kOwnRequest, {131, 133, 135}},
    // A player's save-and-quit while another is silent: the end without a
    // winner that the host carries out for everybody after its own save.
    {TrustRule::kOwnRequest, {CQZEVT_GAME_WINNER}},
    {TrustRule::kNotice, {105, 181, 183, 269, 271}},
    {TrustRule::kAnyPlayer, {APPMSG_CHATSTRING}},
    // The network session's own: country claim, boot-up, pause, player start,
    // ping, scenario file request and acknowledgement.
    {TrustRule::kOwnPlayer, {APPMSG_COUNTRY, CQZEVT_BOOTUP_READY, 205, CQZEVT_PLAYER_START, CQZEVT_PING, 310, 313}},
    {TrustRule::kNobody, {57, 163, 198, 204, 217}},
    // A monarch's historical events: every machine queues its own.
    {TrustRule::kNobody, {CQZEVT_START_EVENT}},
};

std::array<TrustRule, kEventTypeCount> BuildTrustTable() {
  std::array<TrustRule, kEventTypeCount> table;
  table.fill(TrustRule::kHostOnly);
  for (const TrustList& list : kTrustLists) {
    for (u32 type : list.types) table[type] = list.rule;
  }
  return table;
}

const std::array<TrustRule, kEventTypeCount>& TrustTable() {
  static const std::array<TrustRule, kEventTypeCount> table = BuildTrustTable();
  return table;
}

}  // namespace

TrustRule GetTrustRule(u32 type) { return type < kEventTypeCount ? TrustTable()[type] : TrustRule::kHostOnly; }

}  // namespace qz
