#include "ai/agents/AITickReceiver.h"

#include <memory>

#include "core/base/GameRand.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/SettingsFile.h"

namespace qz {

namespace {

u32& AgentCounter() {
  static u32 counter = 0;
  return counter;
}

}  // namespace

void ResetAgentIds() { AgentCounter() = 0; }

u32 AgentIdCounter() { return AgentCounter(); }

void SetAgentIdCounter(u32 counter) { AgentCounter() = counter; }

void SkipAgentNumber() { ++AgentCounter(); }

GameRand& AIRand() { return LocalRand(); }

CAITickReceiver::CAITickReceiver() : CNamedObject("Agent") {}

bool CAITickReceiver::AssignNewId() { return idHolder_.SetId(CObjectId(IdKind::kAgent, ++AgentCounter())); }

CAITickReceiver::~CAITickReceiver() { idHolder_.Unregister(); }

int CAITickReceiver::HandleEvent(CQZEvent& event) {
  if (event.GetType() != CQZEVT_AI_TICK) return 0;
  if (!IsActive()) return 3;
  const CAITickBody* body = BodyOf<CAITickBody>(event);
  OnTick(body ? body->payload : 0);
  return 3;
}

void CAITickReceiver::ScheduleTick(u32 days, u32 payload) {
  CGameDate due = CurrentGameDate();
  due.AddDays(static_cast<i32>(days));
  // A day number below 1 would queue it as due now: the pump still delivers it.
  PostEventAt(std::make_unique<CAITickEvent>(GetId(), payload), due);
}

CAITickEvent::CAITickEvent(const CObjectId& receiver, u32 payload)
    : CFixedBodyEvent(CQZEVT_AI_TICK, receiver, sizeof(CAITickBody)) {
  Payload<CAITickBody>().payload = payload;
  toNetwork = 0;
  toLocal = 1;
}

u32 CAITickEvent::TickPayload() const { return Payload<CAITickBody>().payload; }

i32 RandomDelayAt(i32 baseDays, i32 spreadDays, i32 aggressiveness) {
  // Widened so that a hostile base cannot overflow the product.
  const i64 a = aggressiveness;
  i64 low = baseDays - (static_cast<i64>(baseDays) * a) / 10;
  if (low < 1) low = 1;
  i64 span = spreadDays - (static_cast<i64>(spreadDays) * a) / 10;
  if (span < 1) span = 1;
  return static_cast<i32>(low + AIRoll() % span);
}

i32 RandomDelay(i32 baseDays, i32 spreadDays) {
  const CSettingsFile* settings = SettingsFile();
  // A hostile settings file cannot push the delays below the 10's one day
  // or above a word's worth of days.
  const u32 word = settings ? settings->Word(kWordAiAggressiveness) : 0;
  const i32 a = static_cast<i32>(word > 10 ? 10 : word);
  return RandomDelayAt(baseDays, spreadDays, a);
}

}  // namespace qz
