#include "core/StatementReader.h"
#include "country/DiplomaticMatrix.h"
#include "country/Leader.h"

namespace qz {

// The country section sets its country as the reader's current object.
// Until the country object is built, no reader carries one.
CCountry* CountryBeingRead(const CStatementReader&) { return nullptr; }

}  // namespace qz

namespace qz {
void RefuseTradeWithRealCountries(u32) {}
}  // namespace qz
