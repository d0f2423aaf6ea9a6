/*
 * Ties a minister to its king's country; a null king gives none.
 */
#include "ai/agents/AIMinister.h"

namespace qz {

CAIMinister::CAIMinister(CAIAgent* king) : CAIAgent(king ? king->GetCountry() : nullptr), king_(king) {}

}  // namespace qz
