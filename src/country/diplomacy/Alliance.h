#pragma once
// CAlliance: a royal marriage, a vassalization, a military alliance or one
// side of a war. The first member leads (the overlord, the side's leader).
//
//   alliance = { id = { type = 4712 id = 3 } type = militaryalliance name = ""
//                startdate = { ... } expirydate = { ... } participant = { "FRA" "SCO" } }
#include <vector>

#include "core/objects/IdHolders.h"
#include "core/objects/NamedObject.h"
#include "country/diplomacy/AllianceFields.h"
#include "core/time/GameDate.h"

namespace qz {

class CListNode;

namespace alliance_type {
inline constexpr u32 kNone = 0;
inline constexpr u32 kDynastic = 1;
inline constexpr u32 kVassalization = 2;
inline constexpr u32 kMilitary = 4;
inline constexpr u32 kWarSide = 6;
}  // namespace alliance_type

// Alliances and wars read without an id take this kind on every machine.
inline constexpr u16 kDiplomacyIdKind = 4712;

class CAlliance : public CNamedObject {
 public:
  CAlliance();
  ~CAlliance() override;

  // Acts on the tick loop only: dissolves or expires (answer 1: the list
  // deletes it); 0 otherwise.
  int HandleEvent(CQZEvent& event) override;
  int Read(CStatementReader& reader) override;
  // Empty lists, no open offers, started today.
  virtual void Init();
  CListNode* Write() const;

  bool IsActive() const { return type == alliance_type::kWarSide || openOffers > 0 || members.size() >= 2; }
  bool IsMember(u32 countryId) const;
  bool IsCalledToArms(u32 countryId) const;
  // Leader 0 for none.
  u32 Leader() const { return members.empty() ? 0 : members.front(); }
  // The member with the best claim moves to the front.
  void ElectLeader();

  const CObjectId& GetId() const { return idHolder_.GetId(); }
  void SetId(const CObjectId& id) { idHolder_.SetId(id); }

  CAllianceCounted<i32> openOffers = 0;
  CAllianceMembers members;
  std::vector<u32> calledToArms;
  CAllianceCounted<u32> type = alliance_type::kNone;
  CGameDate expiry;
  CGameDate start;

 private:
  // The expiry messages of a military and of any other alliance.
  static constexpr u32 kMilitaryExpiryMessage = 70;
  static constexpr u32 kDynasticExpiryMessage = 71;

  int Dissolve();
  // Tells the local player, when a member, which countries the alliance held.
  void TellLocalMemberOfExpiry() const;
  CObjectIdHolder idHolder_{this};
};

}  // namespace qz
