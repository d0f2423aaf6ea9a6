#include "core/objects/IdHolders.h"

#include "core/base/Diagnostics.h"
#include "core/objects/IdSpace.h"
#include "core/objects/NamedObject.h"

namespace qz {

int CIdHolderBase::HandleEvent(CQZEvent& event) { return owner_ ? owner_->HandleEvent(event) : kNotConsumed; }

// --- CIdHolder ---------------------------------------------------------------

CIdHolder::~CIdHolder() { ClearId(); }

bool CIdHolder::SetId(const CObjectId& id) {
  id_ = id;
  return true;
}

bool CIdHolder::ClearId() {
  if (id_.kind == IdKind::kLeader) ClearLeaderSlot(id_.id, this);
  id_ = kNullId;
  return true;
}

// --- CReceiverIdHolder -------------------------------------------------------

CReceiverIdHolder::~CReceiverIdHolder() { CReceiverIdHolder::Unregister(); }

bool CReceiverIdHolder::SetId(const CObjectId& id) {
  // The old entry goes whatever the new kind: a file may re-key a leader
  // from a registered id to a slot id, and the entry must not outlive it.
  if (!IsRegistryKind(id.kind)) {
    if (!id_.IsNull() && !IsDead()) Unregister();
    id_ = id;
    return true;
  }
  CIdRegistry* registry = ReceiverRegistry();
  if (registry && registry->Find(id.kind, id.id)) ReportCritical("Database Mismatch");
  if (!id_.IsNull() && !IsDead()) Unregister();
  id_ = id;
  if (registry) {
    registry->Insert(this);
  } else {
    DebugTrace("receiver id {%u, %u} set without a registry\n", id.kind, id.id);
  }
  return true;
}

bool CReceiverIdHolder::AssignNewId() { return SetId(NewObjectId()); }

bool CReceiverIdHolder::Unregister() {
  // The dead kind lies above 4712, among the kinds of the registry, whose
  // holders answer false once withdrawn.
  if (IsDead()) return false;
  if (!IsRegistryKind(id_.kind)) {
    if (id_.kind == IdKind::kLeader) ClearLeaderSlot(id_.id, this);
    id_.kind = IdKind::kDead;
    return true;
  }
  CIdRegistry* registry = ReceiverRegistry();
  if (!registry || id_.IsNull()) return false;
  registry->Remove(this);
  id_.kind = IdKind::kDead;
  return true;
}

// --- CObjectIdHolder ---------------------------------------------------------

CObjectIdHolder::CObjectIdHolder(const CObjectId& id, CNamedObject* owner) : CIdHolderBase(owner) { SetId(id); }

CObjectIdHolder::~CObjectIdHolder() {
  CIdRegistry* registry = ObjectRegistry();
  if (registry && !id_.IsNull() && !IsDead()) {
    registry->Remove(this);
    id_ = kNullId;
  }
}

bool CObjectIdHolder::SetId(const CObjectId& id) {
  if (!id_.IsNull() && !IsDead()) Unregister();
  id_ = id;
  // Nothing is found by the null id, and a holder left under it (or under
  // the dead kind a file may name) would outlive its object: the destructor
  // only unregisters a real, living id.
  if (id_.IsNull() || IsDead()) return true;
  if (CIdRegistry* registry = ObjectRegistry()) {
    registry->Insert(this);
  } else {
    DebugTrace("object id {%u, %u} set without a registry\n", id.kind, id.id);
  }
  return true;
}

bool CObjectIdHolder::AssignNewId() { return SetId(NewObjectId()); }

bool CObjectIdHolder::Unregister() {
  CIdRegistry* registry = ObjectRegistry();
  if (!registry || id_.IsNull() || IsDead()) return false;
  registry->Remove(this);
  id_ = kNullId;
  return true;
}

}  // namespace qz
