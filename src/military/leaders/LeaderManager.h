#pragma once
// CLeaderManager: the host-side receiver {2, 5}. It holds the table of 5,000
// leader slots that ids {6, slot} name, schedules the arrival and death of
// the scenario's leaders and the accession of monarchs, and makes new and
// replacement leaders and monarchs. Every machine has one; only the host's
// decides, and the others learn the outcome from the executed events.
#include <array>
#include <memory>
#include <vector>

#include "core/objects/NamedObject.h"
#include "core/objects/ObjectId.h"
#include "country/rulers/Leader.h"

namespace qz {

class CCountry;
class CMonarch;

// What the manager needs of the units, which are built later. Unset: no unit
// exists, so requests about units do nothing and no unit is found.
struct LeaderUnitHooks {
  bool (*unitExists)(const CObjectId& unit) = nullptr;
  bool (*unitHasLeader)(const CObjectId& unit) = nullptr;
  bool (*unitIsFleet)(const CObjectId& unit) = nullptr;
  // Finds or raises the unit an arriving leader takes command of.
  CObjectId (*findUnitForLeader)(CLeader& leader) = nullptr;
  // Tells the computer players of a new leader.
  void (*notifyNewLeader)(u32 countryId, u32 category) = nullptr;
};

LeaderUnitHooks& GetLeaderUnitHooks();

class CLeaderManager : public CNamedObject {
 public:
  static constexpr u32 kSlotCount = 5000;

  CLeaderManager();
  // Deletes every generated leader still in the table and empties the rest.
  ~CLeaderManager() override;
  CLeaderManager(const CLeaderManager&) = delete;
  CLeaderManager& operator=(const CLeaderManager&) = delete;

  // Requests from the dispatcher: 167, 168, 170 and 173, on the host only.
  // Always 0.
  int HandleEvent(CQZEvent& event) override;

  // A leader of a leader table or a unit block; a monarch of a monarch
  // table. Schedules arrival and death (accession) on the host.
  void RegisterLeader(CLeader& leader);
  void RegisterMonarch(CMonarch& monarch);

  // A new generated leader for the country (null when it does not exist);
  // category -1 picks an admiral for a fleet, a general otherwise. The
  // caller owns it.
  CLeader* CreateLeader(u32 countryId, const CObjectId& unit, int category);
  void PostActivateLeader(CLeader& leader, const CObjectId& unit);
  CObjectId FindUnitForLeader(CLeader& leader);
  // A new generated ruler takes the country's throne (the previous record is
  // deleted); its successor is asked for on its death day.
  CMonarch& CreateMonarch(CCountry& country);

  // The slot's leader (null when empty or outside the table).
  CLeader* At(u32 slot) const { return slot < kSlotCount ? slots_[slot] : nullptr; }
  // Empties the slot when it holds the leader of this id holder.
  void Release(u32 slot, const CIdHolderBase* holder);
  // Hands a leader made for a unit request to the unit that takes it (null
  // when the manager does not hold it).
  std::unique_ptr<CLeader> TakeCreatedLeader(const CLeader* leader);
  // A leader another machine made, kept until its unit takes it.
  void KeepCreatedLeader(std::unique_ptr<CLeader> leader) { created_.push_back(std::move(leader)); }

 private:
  CLeader* MakeLeader(u32 countryId, const CObjectId& unit, int category);
  bool Enter(CLeader& leader);
  void OnReplacementLeader(CQZEvent& event);
  void OnNewLeader(CQZEvent& event);
  void OnArriveLeader(CQZEvent& event);
  void OnReplacementMonarch(CQZEvent& event);

  std::array<CLeader*, kSlotCount> slots_{};
  // Leaders made for unit requests, until their unit takes them.
  std::vector<std::unique_ptr<CLeader>> created_;
};

// Asks the manager to replace the ruler on its death day.
void ScheduleSuccession(u32 countryId, const CMonarch& ruler);
// Deletes the queued succession of a ruler who leaves the throne before his
// death day.
void DropSuccession(const CMonarch& ruler);

// The current manager (null before the game start makes one).
CLeaderManager* LeaderManager();

// Makes the manager of a new game (replacing the previous one); Destroy
// deletes it.
void CreateLeaderManager();
void DestroyLeaderManager();
// Points the id space's leader slots and the countries' registration at the
// current manager; without one they find and register nothing.
void InstallLeaderManagerHooks();

}  // namespace qz
