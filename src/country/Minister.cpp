#include "country/Minister.h"

#include <algorithm>
#include <cstring>

#include "core/EventClasses.h"
#include "core/EventTypes.h"

namespace qz {

int CMinister::HandleEvent(CQZEvent& event) {
  if (event.GetType() == CQZEVT_REMOVE_MINISTER) {
    id = kNullId;
    return kNotConsumed;
  }
  if (event.GetType() != CQZEVT_SET_MINISTER) return kNotConsumed;
  const CSetMinisterBody* body = BodyOf<CSetMinisterBody>(event);
  if (!body) return kNotConsumed;
  if (body->sameMinisterOnly && !(id == body->minister)) return kConsumed;
  id = body->minister;
  mil = body->values[0];
  dip = body->values[1];
  adm = body->values[2];
  // A name from a peer need not be ended.
  const std::size_t length = strnlen(body->name, sizeof body->name);
  name.fill('\0');
  std::memcpy(name.data(), body->name, std::min(length, name.size() - 1));
  return kNotConsumed;
}

}  // namespace qz
