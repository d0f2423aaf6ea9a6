#pragma once
// The host's word on the diplomatic state behind a client's request, after
// its fields passed the checks of HostChecks.cpp: the sender's country may
// take the action now, and an answer answers a question still open.
#include "core/events/Event.h"

namespace qz {

class CCountry;

// True for a request of another kind.
bool AllowsDiplomaticRequest(const CQZEvent& event, CCountry& country);
// Forgets the questions and offers relayed: a new game starts with none.
void ClearOpenDiplomaticQuestions();

}  // namespace qz
