#pragma once
// CWar: two sides (alliances of type war side) and their score tables.
// Record X of the attacker table holds attacker X's score against each
// defender; the defender table holds the reverse.
//
//   war = { id = { ... } date = { ... } enddate = { ... }
//           defenderscore = { "ENG" = { "FRA" = 2 } } attackerscore = { ... }
//           attackers = { ...alliance... } defenders = { ... } }
#include <array>
#include <memory>

#include "core/objects/IdHolders.h"
#include "core/objects/NamedObject.h"
#include "core/time/GameDate.h"
#include "country/diplomacy/Alliance.h"

namespace qz {

class CListNode;

// One participant's scores against each country id.
struct CWarScoreRecord {
  std::array<i32, 99> scores{};

  int Read(CStatementReader& reader);
  CListNode* Write() const;
  i64 Sum() const;
};

// The score records of one side, by country id.
struct CWarSide {
  std::array<CWarScoreRecord, 99> records{};
  CAlliance* side = nullptr;

  int Read(CStatementReader& reader);
  CListNode* Write() const;
};

inline constexpr i32 kMaxWarScore = 7;

class CWar : public CNamedObject {
 public:
  CWar();
  ~CWar() override;

  int Read(CStatementReader& reader) override;
  CListNode* Write() const;

  // Both non-zero: the stored score; a alone: its average against the
  // defenders; a = 0: the sum over the table.
  i32 GetAttackerScore(u32 a, u32 d) const;
  i32 GetDefenderScore(u32 a, u32 d) const;
  CWarScoreRecord* GetParticipantRecord(u32 countryId);
  // -7..7 seen from the viewer's side.
  i32 GetWarScore(u32 viewer, u32 p, u32 q) const;

  bool IsAttacker(u32 id) const { return attackers && attackers->IsMember(id); }
  bool IsDefender(u32 id) const { return defenders && defenders->IsMember(id); }
  bool HasBothSides() const { return attackers && defenders; }
  void SetSide(bool attacker, std::unique_ptr<CAlliance> side);

  const CObjectId& GetId() const { return idHolder_.GetId(); }
  void SetId(const CObjectId& id) { idHolder_.SetId(id); }

  CGameDate start;
  CGameDate end;
  std::unique_ptr<CAlliance> attackers;
  std::unique_ptr<CAlliance> defenders;
  CWarSide attackerScores;
  CWarSide defenderScores;

 private:
  int ReadSide(CStatementReader& reader, bool attacker);
  CObjectIdHolder idHolder_{this};
};

}  // namespace qz
