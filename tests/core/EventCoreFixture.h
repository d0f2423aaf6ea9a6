#pragma once
// A clean event core for each test: empty hooks, an empty scheduler, a fresh
// id space, and a game clock whose date and tick counter the test sets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/Event.h"
#include "core/events/EventClasses.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "core/objects/NamedObject.h"

namespace qz::test {

class EventCoreFixture : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }

  static void Reset() {
    GetRouterHooks() = {};
    GetSchedulerHooks() = {};
    GetScheduler().Clear();
    GetScheduler().RouteInputEvents();  // no hooks: the events go nowhere
    GetIdSpaceHooks() = {};
    ReleaseIdSpace();
    InitIdSpace(kNullId);
    today = CGameDate(0, 0, 1500);
    ticks = 0;
    GetSchedulerHooks().currentDate = [] { return today; };
    GetSchedulerHooks().clockTicks = [] { return ticks; };
  }

  static inline CGameDate today;
  static inline u32 ticks = 0;
};

// Records the name of every receiver that sees an event, in order.
inline std::vector<std::string>& Visits() {
  static std::vector<std::string> visits;
  return visits;
}

// A named object that records each event it is handed and answers a set result.
struct RecordingObject : CNamedObject {
  explicit RecordingObject(std::string name, int answer = kNotConsumed) : CNamedObject(name), answer(answer) {}
  int HandleEvent(CQZEvent&) override {
    Visits().push_back(GetName());
    return answer;
  }
  int answer;
};

// An event of the type with the body its type travels with, empty past the
// head (a network copy of a body of the wrong size is kept back).
inline std::unique_ptr<CQZEvent> Plain(u32 type, const CObjectId& receiver) {
  return std::make_unique<CFixedBodyEvent>(type, receiver);
}

inline std::unique_ptr<CQZEvent> Dated(u32 type, const CObjectId& receiver, const CGameDate& due) {
  auto event = Plain(type, receiver);
  event->GetBody()->due = due;
  return event;
}

}  // namespace qz::test
