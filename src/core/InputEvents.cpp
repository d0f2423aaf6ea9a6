#include "core/InputEvents.h"

#include "core/Router.h"

namespace qz {

CInputEventBase::CInputEventBase(u32 type, const CObjectId& receiver) : CQZEvent(&storage_.head) {
  storage_.head.type = type;
  storage_.head.receiver = receiver;
}

int CInputEvent::Route() { return OfferToInputHandler(*this); }

}  // namespace qz
