#include "country/economy/MerchantEvents.h"

#include <memory>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/objects/ObjectId.h"
#include "country/object/Country.h"
#include "country/province/CentreOfTrade.h"

namespace qz {

void PostMerchantArrival(const CMerchantArrival& arrival) {
  auto event = std::make_unique<CPayloadEvent<CMerchantBody>>(CQZEVT_REQ_MERCHANT_SUCCESS, CountryId(arrival.country));
  event->Body().province = arrival.location;
  event->Body().count = 1;
  event->Body().success = arrival.success;
  PostEventAt(std::move(event), arrival.date);
}

void RouteFirstMerchant(u32 ownerId, u32 centreProvince) {
  auto event = std::make_unique<CPayloadEvent<CMerchantBody>>(CQZEVT_SEND_MERCHANT, CountryId(ownerId));
  event->Body().province = centreProvince;
  event->Body().count = 1;
  event->Body().success = 1;
  RouteNow(std::move(event));
}

void PostLocalMerchantGrant(u32 ownerId) {
  PostEventNow(std::make_unique<CPlainEvent>(CQZEVT_GET_MERCHANT, CountryId(ownerId)));
}

}  // namespace qz
