#include "core/events/EventClasses.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/base/Diagnostics.h"
#include "core/packets/Packet.h"

namespace qz {
namespace {

// A zeroed body. Byte arrays from new[] are aligned for any small object, so
// a body struct may be laid over it.
std::unique_ptr<u8[]> NewBody(u32 size) { return std::unique_ptr<u8[]>(new u8[size]()); }

u16 ClampBodySize(u32 size) { return static_cast<u16>(std::clamp<u32>(size, kEventHeadSize, kMaxBodySize)); }

std::unique_ptr<u8[]> NewHeadedBody(u32 type, const CObjectId& receiver, u16 size) {
  std::unique_ptr<u8[]> bytes = NewBody(size);
  CEventBody head;
  head.type = type;
  head.receiver = receiver;
  std::memcpy(bytes.get(), &head, sizeof head);
  return bytes;
}

std::unique_ptr<u8[]> CopyOfPacketBody(const CPacketEvent& packet, u16 capacity) {
  std::unique_ptr<u8[]> bytes = NewBody(capacity);
  std::memcpy(bytes.get(), packet.GetBodyBytes(), std::min<u32>(packet.GetSize(), capacity));
  return bytes;
}

u32 FixedSizeOrHead(u32 type) {
  const u16 size = FixedBodySize(type);
  if (size != 0) return size;
  DebugTrace("event %u has no fixed body size\n", type);
  return kEventHeadSize;
}

u32 SizeForCount(u32 type, u32& count) {
  const EventTypeInfo& info = GetEventTypeInfo(type);
  if (info.rule != SizeRule::kVariable) {
    DebugTrace("event %u has no counted body\n", type);
    count = 0;
    return kEventHeadSize;
  }
  const u32 most = MaxVariableCount(info.variable);
  if (count > most) {
    DebugTrace("event %u: count %u cut to %u\n", type, count, most);
    count = most;
  }
  return VariableBodySize(info.variable, count);
}

}  // namespace

CBodyEvent::CBodyEvent(std::unique_ptr<u8[]> bytes, u16 capacity)
    : CQZEvent(reinterpret_cast<CEventBody*>(bytes.get())), bytes_(std::move(bytes)), capacity_(capacity) {}

CBodyEvent::CBodyEvent(u32 type, const CObjectId& receiver, u32 size)
    : CBodyEvent(NewHeadedBody(type, receiver, ClampBodySize(size)), ClampBodySize(size)) {}

CBodyEvent::CBodyEvent(const CPacketEvent& packet, u32 minimumSize)
    : CBodyEvent(CopyOfPacketBody(packet, ClampBodySize(std::max<u32>(packet.GetSize(), minimumSize))),
                 ClampBodySize(std::max<u32>(packet.GetSize(), minimumSize))) {}

CBodyEvent::~CBodyEvent() = default;

CObjectId CBodyEvent::GetSender() const {
  return SenderFromBody(GetEventTypeInfo(GetType()).sender, {Bytes(), GetSize()});
}

CFixedBodyEvent::CFixedBodyEvent(u32 type, const CObjectId& receiver)
    : CBodyEvent(type, receiver, FixedSizeOrHead(type)) {}

CFixedBodyEvent::CFixedBodyEvent(u32 type, const CObjectId& receiver, u32 size) : CBodyEvent(type, receiver, size) {}

CFixedBodyEvent::CFixedBodyEvent(const CPacketEvent& packet, u32 minimumSize) : CBodyEvent(packet, minimumSize) {}

CRestoredEvent::CRestoredEvent(std::span<const u8> body)
    : CFixedBodyEvent(body.size() >= kEventHeadSize ? LoadU32(body.data(), 0) : 0, kNullId,
                      static_cast<u32>(std::clamp<std::size_t>(body.size(), kEventHeadSize, kMaxBody))) {
  std::memcpy(Bytes(), body.data(), std::min<std::size_t>(body.size(), Capacity()));
}

CVariableBodyEvent::CVariableBodyEvent(u32 type, const CObjectId& receiver, u32 count)
    : CBodyEvent(type, receiver, SizeForCount(type, count)) {
  const EventTypeInfo& info = GetEventTypeInfo(type);
  if (info.rule == SizeRule::kVariable) StoreU16(Bytes(), info.variable.countOffset, static_cast<u16>(count));
}

CVariableBodyEvent::CVariableBodyEvent(const CPacketEvent& packet) : CBodyEvent(packet, 0) {}

u16 CVariableBodyEvent::GetCount() const {
  const EventTypeInfo& info = GetEventTypeInfo(GetType());
  if (info.rule != SizeRule::kVariable || info.variable.countOffset + 2u > Capacity()) return 0;
  return LoadU16(Bytes(), info.variable.countOffset);
}

u16 CVariableBodyEvent::GetSize() const {
  const EventTypeInfo& info = GetEventTypeInfo(GetType());
  if (info.rule != SizeRule::kVariable) return Capacity();
  return static_cast<u16>(std::min<u32>(VariableBodySize(info.variable, GetCount()), Capacity()));
}

}  // namespace qz
