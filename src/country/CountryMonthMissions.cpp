// The missions in the country's clock work: the month's choice of the next
// mission, the requests for new ones, the frame's status check and the
// texts at the start of a game.
#include "country/Country.h"

namespace qz {

void CCountry::UpdateMissionsMonthly() {}

void CCountry::RequestMissingMissions() {}

void CCountry::CheckActiveMissions() {}

void CCountry::RefreshActiveMissions() {}

}  // namespace qz
