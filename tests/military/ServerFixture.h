#pragma once
// The unit fixture with a small map of its own (terrain, positions, links),
// the sample world's terrain table, the unit server and its step disarming,
// a day-by-day clock that hands the server its steps, and readers of the
// executed events that went out.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "UnitFixture.h"
#include "core/events/EventTypes.h"
#include "military/servers/UnitServer.h"
#include "support/TestSupport.h"
#include "world/map/MapConstants.h"
#include "world/map/MapProvinceAccess.h"
#include "world/rules/TerrainTypes.h"

namespace qz::test {

class ServerMapAccess : public CMapProvinceAccess {
 public:
  int GetTerrainClass(u32 id) const override { return IsMapProvince(id) ? GetProvince(id).terrain : 0; }
  int GetAreaIndex(u32 id) const override { return IsMapProvince(id) ? GetProvince(id).area : 0; }
};

// One executed event as it went to the network: its type, receiver and bytes.
struct SentEvent {
  u32 type;
  CObjectId receiver;
  std::vector<u8> bytes;
  u32 Word(u32 offset) const {
    u32 v = 0;
    if (offset + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + offset, 4);
    return v;
  }
  CObjectId Id(u32 offset) const {
    CObjectId id;
    if (offset + 8 <= bytes.size()) {
      std::memcpy(&id.kind, bytes.data() + offset, 2);
      std::memcpy(&id.id, bytes.data() + offset + 4, 4);
    }
    return id;
  }
};

class ServerFixture : public UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    SetMapProvinceAccess(&access_);
    GetRouterHooks().isHost = [] { return true; };
    GetUnitHooks().cancelPendingStep = &CancelPendingStep;
    GetUnitHooks().pathReached = &KeepPathStepped;
    WriteFile(data_.Path() / "map" / "terrain types.csv",
              "class;name;factor\r\n0;Plains;1.0\r\n1;Forest;1.5\r\n2;Mountains;2.5\r\n3;Desert;1.5\r\n4;Marsh;2.0\r\n"
              "5;Sea;1.0\r\n6;Lake;1.25\r\n7;Coastal waters;1.0\r\n8;Impassable;1.0\r\n9;Other;1.0\r\n");
    LoadTerrainTypes();
  }
  void TearDown() override {
    // A unit the country deleted goes when its kill event arrives.
    GetScheduler().RouteAllDue();
    GetScheduler().Clear();
    for (u32 id : shaped_) {
      CProvince& p = GetProvince(id);
      p.armyPos = {};
      p.continent = 0;
      p.region = 0;
      p.owner = nullptr;
    }
    ClearTerrainTypes();
    SetMapProvinceAccess(nullptr);
    UnitFixture::TearDown();
  }

  // A province of the terrain at a map position, known to England.
  CProvince& Place(u32 id, int terrain, i32 x) {
    shaped_.push_back(id);
    CProvince& p = Use(id, terrain);
    p.armyPos = {x, 0};
    p.climate = 1;
    p.continent = 2;
    Know(id, 1);
    return p;
  }
  static void Link(const std::vector<std::pair<u32, u32>>& links) { LinkProvinces(links); }

  // Days pass: every due event is handed out, the steps to the server.
  void Advance(int days) {
    for (int d = 0; d < days; ++d) {
      today.AddDays(1);
      RouteDue();
    }
  }
  void RouteDue() {
    while (auto event = GetScheduler().PopDueEvent()) {
      if (event->GetBody()->receiver == kUnitServerId) {
        server.OnEvent(*event);
      } else {
        RouteNow(std::move(event));
      }
    }
  }
  static i32 DaysSince(const CGameDate& start) { return today.DayNumber() - start.DayNumber(); }

  // The armed move steps still queued (receiver not the null id).
  static int ArmedSteps() {
    int count = 0;
    GetScheduler().ForEachEvent([&count](CQZEvent& e) {
      if (e.GetType() == CQZEVT_UNNAMED_57 && !e.GetBody()->receiver.IsNull()) ++count;
    });
    return count;
  }
  static std::vector<SentEvent> Sent(u32 type = 0) {
    std::vector<SentEvent> seen;
    for (const auto& packet : GetScheduler().OutgoingPackets()) {
      if (type != 0 && packet->GetType() != type) continue;
      const u8* body = packet->GetBodyBytes();
      SentEvent s{packet->GetType(), {}, std::vector<u8>(body, body + packet->GetSize())};
      s.receiver = s.Id(12);
      seen.push_back(s);
    }
    return seen;
  }

  CUnitServer server;
  ServerMapAccess access_;
  std::vector<u32> shaped_;
};

}  // namespace qz::test
