#pragma once
// Where a newly arrived leader takes command: a conquistador gets an army of
// his own, an explorer or privateer a fleet in the nearest harbour, everyone
// else the owner's strongest unit for the leaders it already has.
#include "core/Types.h"
#include "core/objects/ObjectId.h"

namespace qz {

class CLeader;

// The unit the leader is to command (made for him when he needs one); the
// null id when there is none. Host only: new units are posted everywhere.
CObjectId FindUnitForLeader(CLeader& leader);

// The owner's city nearest a leader's arrival province: the province itself
// (a sea, or a controlled city), a neighbour, a city of its area, the
// nearest port city, else the capital.
u32 NearestOwnCity(const CLeader& leader, u32 provinceId);

}  // namespace qz
