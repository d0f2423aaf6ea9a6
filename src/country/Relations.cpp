#include "country/Relations.h"

#include "country/Country.h"
#include "country/DiplomaticMatrix.h"

namespace qz {

void CRelations::Init() {
  if (!country_) return;
  const u32 owner = country_->GetCountryId();
  for (u32 other = 0; other < records_.size(); ++other) records_[other].value = StartingRelation(owner, other);
}

int CRelations::HandleEvent(CQZEvent&) { return kNotConsumed; }

}  // namespace qz
