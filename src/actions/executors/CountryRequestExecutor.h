#pragma once
// CCountryRequestExecutor: the host's answer to a country's economic
// requests (loans, boosts, facilities, fortresses, improvements, the
// investment sliders, maintenance, tolerance and religion), the receiver
// {2, 6}. Apart from the boost the host does not judge them: it turns each
// into its executed event for the requesting country and sends it to every
// machine, whose country handler applies it. A loan's terms come from the
// host's own copy of the loan.
//
// What the host does check is what a forged or broken request could abuse:
// an id must name an object of the right class, a country id must name a
// country that exists, religions and shares must be in range. A request
// that fails is dropped without an answer.
#include "core/Types.h"
#include "core/objects/ObjectId.h"

namespace qz {

class CQZEvent;

class CCountryRequestExecutor {
 public:
  static constexpr CObjectId kId{IdKind::kHostManager, 6};

  // Always 0; acts only on the host.
  int ExecuteCountryRequest(CQZEvent& event);
};

CCountryRequestExecutor* CountryRequestExecutor();
void CreateCountryRequestExecutor();
void DestroyCountryRequestExecutor();
// The dispatcher's entry: the executor's answer, 0 while none exists.
int OfferToCountryRequestExecutor(CQZEvent& event);

}  // namespace qz
