#pragma once
// The merchant events of the centres of trade, laid out byte for byte as
// they cross the network: a merchant sent to a centre (_CQZEVT_SEND_MERCHANT_)
// and its arrival (_CQZEVT_REQ_MERCHANT_SUCCESS_), both 64-byte dated bodies.
#include <cstddef>

#include "core/Types.h"
#include "core/events/Event.h"
#include "country/requests/RequestBodies.h"

namespace qz {

class CMerchantArrival;

// The host's reminder that a loaded merchant arrives at its date.
void PostMerchantArrival(const CMerchantArrival& arrival);
// A new centre's owner is granted a merchant on this machine alone: every
// machine founds the centre alike, so each grants it locally.
void PostLocalMerchantGrant(u32 ownerId);
// A new centre's owner sends its granted merchant there at once. Every
// machine makes the centre from the same executed event, so each sends it
// locally; a routing everywhere would land it once per machine.
void RouteFirstMerchant(u32 ownerId, u32 centreProvince);

}  // namespace qz
