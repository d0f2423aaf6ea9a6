#pragma once
// CAITransport: carries one army of a computer country across the sea to a
// destination. An agent that cannot march an army to its goal makes one
// (CAIAgent::ShipUnit), lets it plan the voyage and keeps it only when the
// voyage is possible. The plan marches the army to the coast, asks the King
// for a fleet at the embarkation sea zone, loads the army, sails to the
// unload point, lands, marches on to the destination and hands the army to
// its parent and the fleets to the King.
//
// Phases: marching to the coast (loading 1, waiting for the fleet), loading,
// sailing (loading 0), landing and marching on. It finishes when the army
// arrives with loading 0; it cancels when the army outgrows the country's
// shipping, when no fleet has come a year, a month and a day after its
// start, when a unit stops all its movement or leaves it, when the army is
// held by a combat, or when the fleet cannot land it. A cancel hands every
// unit to the King.
#include <vector>

#include "ai/plans/AIProvincePlan.h"

namespace qz {

class CCountry;

class CAITransport : public CAIProvincePlan {
 public:
  static constexpr int kPlanType = 6;

  explicit CAITransport(CAIAgent* owner);
  ~CAITransport() override;

  int GetPlanType() const override { return kPlanType; }

  // The army's size in loads: a thousand men of infantry or of cavalry,
  // or ten guns, each count first rounded up to a whole number. A count
  // that is not finite needs more than any country can ship.
  static i64 LoadsOf(f32 infantry, f32 cavalry, f32 artillery);
  static i64 LoadsOf(const CUnit& army);
  // What the country's ships carry at once: two loads a transport, one a
  // galley or a warship.
  static f64 ShippingCapacity(const CCountry* country);

  // Plans the voyage of the army to the destination: priority 1.0, or -1.0
  // when the army is too large for the country's shipping, sits aboard a
  // fleet of another agent, or no route leads there.
  void SetUp(CUnit& army, u32 destination);
  // The route SetUp plans for the army and the country's shipping, into
  // `path` (left as it was when the army cannot be shipped at all); false
  // without one. An offer asks this before it makes a transport.
  static bool FindVoyage(const CUnit& army, u32 destination, const CCountry* country, std::vector<u32>& path);
  // Takes up a route FindVoyage found, as SetUp would have planned it.
  void SetUpVoyage(u32 destination, std::vector<u32> path);
  // Takes the army and sets it going: to the coast, or straight to sea
  // when it is already aboard.
  void StartTransport(CUnit& army);
  const std::vector<u32>& GetPath() const { return path_; }
  // The embarkation sea zone while loading, the unload point afterwards.
  CProvince* GetSeaPoint() const { return seaPoint_; }
  bool IsLoading() const { return loading_ != 0; }

  void OnTick(u32 payload) override;
  void OnArmyMoved(CUnit& army) override;
  void OnFleetMoved(CUnit& fleet) override;
  void OnArmyHalted(CUnit& army) override;
  void OnFleetHalted(CUnit& fleet) override;
  void Finish() override;
  void Cancel() override;

  std::vector<CUnit*>* GetArmyList() override { return &OwnArmies(); }
  std::vector<CUnit*>* GetFleetList() override { return &OwnFleets(); }
  bool OfferArmy(CUnit& army) override;
  void ReleaseArmy(CUnit& army) override;
  bool OfferFleet(CUnit& fleet) override;
  void ReleaseFleet(CUnit& fleet) override;

 private:
  bool IsRunning() const { return IsStarted() && !IsCancelled() && !IsFinished(); }
  i64 ArmyLoads() const;
  void Load();
  void Unload();
  void SailToUnloadPoint();
  void FleetArrived(CUnit& fleet);
  // The index of the sea point in the path; the path's size without one.
  std::size_t SeaPointIndex() const;

  std::vector<u32> path_;
  CProvince* seaPoint_ = nullptr;
  u8 loading_ = 1;

  friend class CAgentSave;
};

}  // namespace qz
