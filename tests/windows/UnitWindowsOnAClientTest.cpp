// The army and navy windows on a client, with the host's checks in the same
// process: the partner the host makes for a split, the load it mends, and
// forged requests that leave the state as it was.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "UnitWindowsFixture.h"
#include "actions/checks/HostChecks.h"
#include "app/hash/StateHash.h"
#include "core/events/EventTypes.h"
#include "core/packets/Packet.h"
#include "core/packets/PacketBridge.h"
#include "core/packets/PacketLoopback.h"
#include "country/handlers/UnitLifeHooks.h"
#include "military/units/UnitLife.h"
#include "windows/units/ArmyWindow.h"
#include "windows/units/NavyWindow.h"

namespace qz::test {
namespace {

using Bytes = std::vector<u8>;

// The player's window on a client (player 1), with the host's checks in the
// same process: what the client sends is taken over the loopback link under
// the client's identity, as the host would take it, and what the host then
// routes everywhere is made here at once and sent back.
class UnitWindowsOnAClient : public UnitWindows {
 protected:
  void SetUp() override {
    UnitWindows::SetUp();
    savedLife_ = GetUnitLifeHooks();
    InstallUnitLifeHooks();
    GetIdSpaceHooks().localPlayerIndex = [] { return 1; };
    ReleaseIdSpace();
    InitIdSpace(kNullId);
    InstallHostChecks();
    pair_.Install();
    pair_.Remote().SetSender(kClient);
    host = false;
    GetRouterHooks().isHost = [] { return host; };
  }
  void TearDown() override {
    // The units the host made join those the test frees.
    for (CTypedPtrList<CNamedObject>* list : {&ui_->units, &ui_->unitsUnderConstruction}) {
      std::vector<CUnit*> made;
      list->Each([&](CNamedObject* object) {
        auto* unit = dynamic_cast<CUnit*>(object);
        const bool known = std::any_of(units_.begin(), units_.end(), [unit](const auto& u) { return u.get() == unit; });
        if (unit && !known) made.push_back(unit);
      });
      for (CUnit* unit : made) {
        list->Remove(unit);
        if (unit->GetOwner() && list == &ui_->unitsUnderConstruction) unit->GetOwner()->units.AddTail(unit);
        units_.emplace_back(unit);
      }
    }
    GetPeerRequestHooks() = {};
    GetIdSpaceHooks().localPlayerIndex = nullptr;
    GetUnitLifeHooks() = savedLife_;
    UnitWindows::TearDown();
  }

  // What the client has sent since the last call.
  std::vector<Bytes> ClientSends() {
    host = false;
    GetScheduler().RouteAllDue();
    GetScheduler().SendOutgoingPackets();
    std::vector<Bytes> sent(pair_.Remote().Inbox().begin(), pair_.Remote().Inbox().end());
    pair_.Remote().ClearInbox();
    return sent;
  }
  // The host takes the messages; answers how many took effect. What it
  // sends on to every machine is in HostSent.
  u32 HostTakes(const std::vector<Bytes>& messages) {
    host = true;
    for (const Bytes& message : messages) pair_.Remote().Send(message);
    const u32 taken = pair_.Local().ReceiveAll();
    GetScheduler().SendOutgoingPackets();
    hostSent_.assign(pair_.Remote().Inbox().begin(), pair_.Remote().Inbox().end());
    pair_.Remote().ClearInbox();
    host = false;
    return taken;
  }
  static u32 TypeOf(const Bytes& message) { return LoadU32(message.data(), kPacketHeaderSize); }
  static std::vector<u32> Types(const std::vector<Bytes>& messages) {
    std::vector<u32> types;
    for (const Bytes& message : messages) types.push_back(TypeOf(message));
    return types;
  }
  static Bytes MessageOf(const CQZEvent& event) {
    std::unique_ptr<CPacketEvent> packet = CPacketEvent::MakePacket(event);
    return Bytes(packet->Message().begin(), packet->Message().end());
  }
  // The id a creation the host sent back made, at the byte its body holds it.
  static CObjectId MadeId(const Bytes& message) {
    const u32 type = TypeOf(message);
    const std::size_t at = kPacketHeaderSize + (type == CQZEVT_CREATE_ARMY     ? offsetof(CArmyBody, army)
                                                : type == CQZEVT_CREATE_FLEET ? offsetof(CFleetBody, fleet)
                                                                               : offsetof(CNewArmyOnFleetBody, army));
    return {static_cast<u16>(message[at] | (message[at + 1] << 8)), LoadU32(message.data(), at + 4)};
  }

  static constexpr CPacketSender kClient{1, false, kPlayer};
  static inline bool host = false;
  CLoopbackPair pair_;
  std::vector<Bytes> hostSent_;
  UnitLifeHooks savedLife_;
};

TEST_F(UnitWindowsOnAClient, TheHostMakesTheNewPartnerAndTheWindowTakesItWhenItComes) {
  ASSERT_TRUE(loaded_);
  ASSERT_NE(sea_, 0u);
  CLandUnit* ashore = Army(home_, 5000);
  CNavalUnit* fleet = Fleet(sea_, 4, 0, 4);
  CNavalUnit* carrier = Fleet(sea_, 2, 0, 6);
  CLandUnit* aboard = Aboard(*carrier, 3000);
  struct Case {
    const char* name;
    CUnit* unit;
    u32 type;
  };
  for (const Case& c : {Case{"an army", ashore, CQZEVT_CREATE_ARMY}, Case{"a fleet", fleet, CQZEVT_CREATE_FLEET},
                        Case{"an army aboard", aboard, CQZEVT_CREATE_ARMY_ON_FLEET}}) {
    SCOPED_TRACE(c.name);
    ui_->ClearUnitSelection();
    ui_->SelectUnit(c.unit);
    ui_->WindowForSelection();
    auto& window = *dynamic_cast<CUnitWindow*>(ui_->GetWindow(ui_->GetOpenWindowId()));
    ClientSends();
    GetScheduler().Clear();
    // Reorganising a lone unit asks for an empty partner: the client makes
    // nothing itself and asks the host once.
    const std::size_t before = ui_->units.GetCount();
    window.OnButton(CUnitWindow::kReorganise);
    EXPECT_EQ(ui_->units.GetCount(), before);
    EXPECT_NE(window.GetView(), CUnitWindow::kReorganiseView);
    const std::vector<Bytes> sent = ClientSends();
    ASSERT_EQ(Types(sent), std::vector<u32>{c.type});
    // The host makes it under the client's id and tells every machine.
    EXPECT_EQ(HostTakes(sent), 1u);
    ASSERT_EQ(Types(hostSent_), std::vector<u32>{c.type});
    const CObjectId id = MadeId(hostSent_[0]);
    EXPECT_EQ(id.kind, IdKind::kRunTimeBase + 1);
    CUnit* partner = UnitFromId(id);
    ASSERT_NE(partner, nullptr);
    EXPECT_EQ(partner->GetOwner(), ui_);
    EXPECT_EQ(partner->IsNaval(), c.unit->IsNaval());
    EXPECT_EQ(partner->Arm(0) + partner->Arm(1) + partner->Arm(2), 0.0f);
    if (c.unit == aboard) {
      EXPECT_EQ(partner->AsLandUnit()->carrier, carrier);
    } else {
      EXPECT_EQ(partner->GetLocation(), c.unit->GetLocation());
    }
    // The window pairs with it at its next event.
    Touch(window);
    EXPECT_EQ(window.GetView(), CUnitWindow::kReorganiseView);
    ASSERT_NE(window.PartnerStrip(), nullptr);
    EXPECT_EQ(window.PartnerStrip()->GetUnit(), partner);
    // A step of the first arm into it reaches the host's unit requests; for
    // fleets, the mending of their loads too.
    Touch(window);
    Press(window, window.DownButton(0));
    const std::vector<Bytes> transfer = ClientSends();
    ASSERT_FALSE(transfer.empty());
    EXPECT_EQ(HostTakes(transfer), transfer.size());
    GetScheduler().Clear();
    ui_->ShowWindow(kWindowEmpty);
    ClientSends();
    GetScheduler().Clear();
  }
}

TEST_F(UnitWindowsOnAClient, APartnerThatComesAfterTheWindowMovedOnIsNotTakenAndGoesOnClosing) {
  ASSERT_TRUE(loaded_);
  CLandUnit* first = Army(home_, 5000);
  CLandUnit* second = Army(home_, 3000);
  auto& window = OpenOn<CArmyWindow>({first});
  ClientSends();
  GetScheduler().Clear();
  window.OnButton(CUnitWindow::kNewPartner);
  const std::vector<Bytes> sent = ClientSends();
  ASSERT_EQ(Types(sent), std::vector<u32>{CQZEVT_CREATE_ARMY});
  // The player turns to the other army before the host answers.
  OpenOn<CArmyWindow>({second});
  EXPECT_EQ(HostTakes(sent), 1u);
  CUnit* partner = UnitFromId(MadeId(hostSent_[0]));
  ASSERT_NE(partner, nullptr);
  Touch(window);
  EXPECT_NE(window.GetView(), CUnitWindow::kReorganiseView);
  EXPECT_EQ(window.MainStrip()->GetUnit(), second);
  // Closing takes the empty army away, into the largest army there.
  GetScheduler().Clear();
  ui_->ShowWindow(kWindowEmpty);
  EXPECT_EQ(Sent(), (std::vector<Request>{{CQZEVT_REQUEST_MERGE, first->GetId(), partner->GetId(), 0}}));
}

// On the host of a network game, the new fleet keeps the date every
// machine made it with: the host alone giving it the selected fleet's would
// part the host from its clients.
TEST_F(UnitWindowsOnAClient, TheHostsOwnNewFleetKeepsTheDateEveryMachineMadeItWith) {
  ASSERT_TRUE(loaded_);
  ASSERT_NE(sea_, 0u);
  CNavalUnit* fleet = Fleet(sea_, 4);
  const CGameDate longAgo(0, 0, 1480);
  fleet->SetAtSeaSince(longAgo);
  host = true;
  auto& window = OpenOn<CNavyWindow>({fleet});
  window.OnButton(CUnitWindow::kNewPartner);
  host = false;
  ASSERT_NE(window.PartnerStrip(), nullptr);
  const CNavalUnit* partner = window.PartnerStrip()->GetUnit()->AsNavalUnit();
  ASSERT_NE(partner, nullptr);
  EXPECT_FALSE(partner->atSeaSince == longAgo);
  // Sent to every machine as it was made here.
  ClientSends();
}

TEST_F(UnitWindowsOnAClient, ForgedPartnersAndLoadMendingLeaveTheStateAsItWas) {
  ASSERT_TRUE(loaded_);
  ASSERT_NE(sea_, 0u);
  CLandUnit* army = Army(home_, 5000);
  CNavalUnit* fleet = Fleet(sea_, 4, 0, 4);
  CNavalUnit* other = Fleet(sea_, 2);
  CNavalUnit* foreignFleet = Make<CNavalUnit>(sea_, {3, 0, 0}, &Foreigner());
  Army(next_, 4000, 0, 0, &Foreigner());
  const CObjectId fresh{static_cast<u16>(IdKind::kRunTimeBase + 1), 5000};
  const CLandUnit* second = Army(home_, 100);
  const auto army131 = [&](u32 to, const CObjectId& id, u32 province, u32 infantry, const CObjectId& leader) {
    CPayloadEvent<CArmyBody> e(CQZEVT_CREATE_ARMY, CountryId(to));
    e.Body().province = province;
    e.Body().army = id;
    e.Body().infantry = infantry;
    e.Body().leader = leader;
    return MessageOf(e);
  };
  const auto fleet135 = [&](const CObjectId& id, u32 province, u16 warships) {
    CPayloadEvent<CFleetBody> e(CQZEVT_CREATE_FLEET, CountryId(kPlayer));
    e.Body().province = province;
    e.Body().fleet = id;
    e.Body().warships = warships;
    return MessageOf(e);
  };
  const auto aboard133 = [&](const CObjectId& id, const CObjectId& carrier, u32 infantry) {
    CPayloadEvent<CNewArmyOnFleetBody> e(CQZEVT_CREATE_ARMY_ON_FLEET, CountryId(kPlayer));
    e.Body().army = id;
    e.Body().fleet = carrier;
    e.Body().troops[0] = infantry;
    return MessageOf(e);
  };
  const auto fix121 = [&](const CObjectId& a, const CObjectId& b) {
    CPayloadEvent<CUnitRequestBody> e(CQZEVT_REQUEST_TRANSFER_OVERLOAD_FIX, kUnitRequestsId);
    e.Body().first = a;
    e.Body().second = b;
    return MessageOf(e);
  };
  // The honest ones first, so that each forged one is known to fail on its
  // own fault.
  const auto ownId = [](u32 n) { return CObjectId{static_cast<u16>(IdKind::kRunTimeBase + 1), n}; };
  const Bytes honest[] = {army131(kPlayer, ownId(5001), home_, 0, kNullId), fleet135(ownId(5002), sea_, 0),
                          aboard133(ownId(5003), fleet->GetId(), 0), fix121(fleet->GetId(), other->GetId()),
                          fix121(fleet->GetId(), fleet->GetId())};
  for (const Bytes& message : honest) {
    EXPECT_EQ(HostTakes({message}), 1u) << TypeOf(message);
    GetScheduler().Clear();
  }
  const struct {
    const char* name;
    Bytes message;
  } cases[] = {
      {"an empty army for another country", army131(2, fresh, next_, 0, kNullId)},
      {"an army with men", army131(kPlayer, fresh, home_, 1000, kNullId)},
      {"an army with a leader", army131(kPlayer, fresh, home_, 0, {static_cast<u16>(IdKind::kRunTimeBase + 1), 77})},
      {"an army under another player's id", army131(kPlayer, {static_cast<u16>(IdKind::kRunTimeBase + 2), 5000},
                                                    home_, 0, kNullId)},
      {"an army under an id in use", army131(kPlayer, army->GetId(), home_, 0, kNullId)},
      {"an army where the country has none", army131(kPlayer, fresh, next_, 0, kNullId)},
      {"an army off the map", army131(kPlayer, fresh, 5000, 0, kNullId)},
      {"a fleet with ships", fleet135(fresh, sea_, 5)},
      {"a fleet where the country has no fleet", fleet135(fresh, home_, 0)},
      {"an army aboard another's fleet", aboard133(fresh, foreignFleet->GetId(), 0)},
      {"an army aboard an army", aboard133(fresh, army->GetId(), 0)},
      {"an army aboard with men", aboard133(fresh, fleet->GetId(), 500)},
      {"the load of another's fleet", fix121(fleet->GetId(), foreignFleet->GetId())},
      {"the load of a fleet nobody has", fix121(fleet->GetId(), {static_cast<u16>(IdKind::kRunTimeBase + 1), 9999})},
      {"the load of two armies", fix121(army->GetId(), second->GetId())},
  };
  for (const auto& forged : cases) {
    SCOPED_TRACE(forged.name);
    const u64 before = ComputeStateHash();
    const std::size_t units = ui_->units.GetCount();
    EXPECT_EQ(HostTakes({forged.message}), 0u);
    EXPECT_TRUE(hostSent_.empty());
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(UnitFromId(fresh), nullptr);
    EXPECT_EQ(ui_->units.GetCount(), units);
    EXPECT_EQ(ComputeStateHash(), before);
  }
}

}  // namespace
}  // namespace qz::test
