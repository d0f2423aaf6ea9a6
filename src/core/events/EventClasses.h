#pragma once
// The event classes: one family for all body layouts.
//
// CBodyEvent owns a body of its own, zeroed when allocated and freed with the
// event. Every class of the family is built in two ways: from arguments (the
// poster's constructor: type, receiver and payload; due date zero; local
// only) and from a received packet event (an exact copy of the body; local
// only). GetSender answers the secondary address the size table
// (core/events/EventSizes.h) gives the type's layout.
//
// CFixedBodyEvent holds any fixed-size body. The packet factory builds it for
// every fixed-size type that has no class in the engine core, so the event a
// poster builds and the one rebuilt from its packet on another machine have
// the same size and the same bytes. A posting subsystem derives its concrete
// class from it and fills its payload through Payload<TBody>(), a struct
// whose first member is the CEventBody head.
//
// CVariableBodyEvent holds a body whose size follows a count inside it
// (base + unit × count); GetSize reads the count.
//
// Handlers read a payload with BodyOf<TBody>(event), which works on every
// event class, those built by the packet factory included.
#include <cstddef>
#include <memory>
#include <span>
#include <type_traits>

#include "core/events/Event.h"
#include "core/events/EventSizes.h"

namespace qz {

class CPacketEvent;

// The payload of an event as a body struct, or null when the body is smaller
// than the struct.
template <class TBody>
const TBody* BodyOf(const CQZEvent& event) {
  static_assert(std::is_standard_layout_v<TBody> && std::is_trivially_copyable_v<TBody>);
  static_assert(offsetof(TBody, head) == 0, "a body struct starts with its CEventBody head");
  if (event.GetSize() < sizeof(TBody)) return nullptr;
  return reinterpret_cast<const TBody*>(event.GetBody());
}

class CBodyEvent : public CQZEvent {
 public:
  ~CBodyEvent() override;

  u16 GetSize() const override { return capacity_; }
  CObjectId GetSender() const override;

 protected:
  // A zeroed body of `size` bytes (at least the head) with type and receiver set.
  CBodyEvent(u32 type, const CObjectId& receiver, u32 size);
  // A copy of the packet's body, in a body of at least `minimumSize` bytes.
  CBodyEvent(const CPacketEvent& packet, u32 minimumSize);

  u8* Bytes() { return bytes_.get(); }
  const u8* Bytes() const { return bytes_.get(); }
  u16 Capacity() const { return capacity_; }

  template <class TBody>
  TBody& Payload() {
    static_assert(std::is_standard_layout_v<TBody> && std::is_trivially_copyable_v<TBody>);
    static_assert(offsetof(TBody, head) == 0, "a body struct starts with its CEventBody head");
    // Checked by the constructors of the classes that use it: the body is
    // never smaller than their struct.
    return *reinterpret_cast<TBody*>(bytes_.get());
  }
  template <class TBody>
  const TBody& Payload() const {
    return const_cast<CBodyEvent*>(this)->Payload<TBody>();
  }

 private:
  CBodyEvent(std::unique_ptr<u8[]> bytes, u16 capacity);

  std::unique_ptr<u8[]> bytes_;
  u16 capacity_;
};

class CFixedBodyEvent : public CBodyEvent {
 public:
  // The size the table gives the type; a type without a fixed size (traced)
  // gets a bare head.
  CFixedBodyEvent(u32 type, const CObjectId& receiver);
  // For the types that the table does not size (those without network
  // support) and for classes that size their body by their struct: the poster
  // names the size.
  CFixedBodyEvent(u32 type, const CObjectId& receiver, u32 size);
  explicit CFixedBodyEvent(const CPacketEvent& packet, u32 minimumSize = 0);
};

class CVariableBodyEvent : public CBodyEvent {
 public:
  // The size for `count` under the type's rule, the count written into the
  // body. A count too large for a packet is cut (traced); a type without a
  // count rule gets a bare head.
  CVariableBodyEvent(u32 type, const CObjectId& receiver, u32 count);
  explicit CVariableBodyEvent(const CPacketEvent& packet);

  // The size the count gives, never more than the body holds.
  u16 GetSize() const override;
  // The count recorded in the body.
  u16 GetCount() const;
};

// A dated event rebuilt from its body's bytes as a save kept them: one that
// no owner queues again when the save is read (a step cancelled in place,
// whose receiver is the null id, or a host's request waiting for its date).
// The heap's nodes decide the order in which events of one date leave, so a
// loaded game's heap must hold them all.
class CRestoredEvent final : public CFixedBodyEvent {
 public:
  static constexpr u32 kMaxBody = 1024;
  // The bytes of a body of kEventHeadSize to kMaxBody bytes (checked by the
  // caller), copied as they are.
  explicit CRestoredEvent(std::span<const u8> body);
};

// A fixed body laid out by a payload struct: the class for events whose
// poster fills a struct and whose receivers read it with BodyOf.
template <class TBody>
class CPayloadEvent final : public CFixedBodyEvent {
 public:
  CPayloadEvent(u32 type, const CObjectId& receiver) : CFixedBodyEvent(type, receiver, sizeof(TBody)) {}
  TBody& Body() { return Payload<TBody>(); }
  const TBody& Body() const { return Payload<TBody>(); }
};

}  // namespace qz
