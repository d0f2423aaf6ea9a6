#include "country/Relations.h"

namespace qz {

void CRelations::Init() {}

int CRelations::HandleEvent(CQZEvent&) { return kNotConsumed; }

}  // namespace qz
