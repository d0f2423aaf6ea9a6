#pragma once
// The country's relations to the 99 country ids: one record per id with its
// value, trade refusal and casus belli, and the flags that the alliance,
// war and peace lists give it (RecomputeRelationFlags). The text block is
// the country key "diplomacy":
//
//   relation = { tag = "FRA" value = 35.000 refusetrade = no
//                casusbelli = { type = temporary expirydate = { ... } } }
#include <array>
#include <vector>

#include "core/Types.h"
#include "core/objects/ObjectId.h"
#include "core/time/GameDate.h"

namespace qz {

class CAlliance;
class CCountry;
class CListNode;
class CQZEvent;
class CStatementReader;
class CWar;

inline constexpr i32 kMinRelation = -200;
inline constexpr i32 kMaxRelation = 200;

// A reason to declare war without the penalty: temporary ones lapse at
// their expiry date.
struct CCasusBelli {
  u8 temporary = 0;
  u8 spare = 0;
  CGameDate expiry;

  int Read(CStatementReader& reader);
  CListNode* Write() const;
};

// One country's relation to another.
class CRelation {
 public:
  // Other country id = id; the value starts from the diplomatic matrix.
  void Init(u32 id);
  f32 GetValue() const;
  void SetValue(f32 v);
  f32 RawValue() const { return value; }

  int Read(CStatementReader& reader);
  CListNode* Write() const;
  // Tag text, refusal, value and copies of the casus belli.
  void CopyFrom(const CRelation& other);
  // Nothing worth saving: no refusal, no casus belli, no host's mark, and
  // a value of exactly 0 that a fresh record would also start from. A
  // record left out reads back as a fresh one, so a mark or a value of 0
  // against a start value of the matrix would otherwise be lost in a save.
  bool IsDefault() const;
  // What Init gives this record's value.
  f32 StartValue() const;

  void RemoveExpiredCasusBelli();
  void RemoveTemporaryCasusBelli();
  bool ComputePermanentCasusBelli();
  void UpdatePermanentCasusBelli() { permanentCasusBelli = ComputePermanentCasusBelli() ? 1 : 0; }
  // The earliest expiry of the temporary casus belli; 1 January 9999 when none.
  CGameDate TemporaryCasusBelliExpiry() const;

  u32 otherId = 0;
  std::array<char, 256> tagText{};
  u8 atWar = 0;
  u8 holdsNationalProvince = 0;
  u8 warDeclarationPending = 0;
  u8 refusesTrade = 0;
  std::vector<CCasusBelli> casusBelli;
  u8 allianceQuestionPending = 0;
  u8 dynasticAlliance = 0;
  u8 militaryAlliance = 0;
  u8 sameWarSide = 0;
  u8 peaceOffer = 0;
  u8 permanentCasusBelli = 0;
  CCountry* owner = nullptr;
  f32 value = 0;
};

// The 99 relation records of a country, by the other country's id.
class CRelations {
 public:
  explicit CRelations(CCountry* country) : country_(country) {}
  virtual ~CRelations() = default;
  // Start values from the diplomatic matrix.
  virtual void Init();
  // Game start: the at-war byte; then, and each month, the casus-belli
  // housekeeping of every record. Always 0.
  virtual int HandleEvent(CQZEvent& event);
  // The country key "diplomacy" after its "{", to its "}".
  virtual int Read(CStatementReader& reader);
  CListNode* Write() const;

  // Null for an id outside 0..98.
  CRelation* At(u32 countryId) { return countryId < records_.size() ? &records_[countryId] : nullptr; }
  const CRelation* At(u32 countryId) const { return countryId < records_.size() ? &records_[countryId] : nullptr; }
  CCountry* GetCountry() const { return country_; }
  CCountry* GetOwner() const { return country_; }

  bool IsAtWarWithAnybody() const { return atWarWithAnyone_ != 0; }
  void UpdateAtWarFlag();

  // Inline: asked of every province a path search steps into.
  bool IsAtWarWith(u32 id) const { return id < records_.size() && records_[id].atWar != 0; }
  bool IsAlliedWith(u32 id) const;
  bool RefusesTradeWith(u32 id) const;
  bool IsRefusedTradeBy(u32 id) const;
  bool HasPermanentCasusBelli(u32 id);
  bool HasPendingWarDeclaration(u32 id) const;
  bool HasPendingAllianceQuestion(u32 id) const;
  CGameDate GetTemporaryCasusBelliExpiry(u32 id) const;
  bool IsOverlordOf(u32 id) const;
  bool IsVassal() const;
  CCountry* GetOverlord() const;
  bool IsInMilitaryAlliance() const;
  CObjectId GetMilitaryAllianceId() const;
  CAlliance* FindMilitaryAllianceWith(u32 id) const;
  CObjectId GetDynasticAllianceIdWith(u32 id) const;
  CObjectId GetVassalizationIdWith(u32 id) const;
  CWar* FindWarWith(u32 id) const;
  CObjectId GetWarIdWith(u32 id) const;
  // The owner asks to leave every alliance that holds both countries.
  void LeaveAlliancesWith(u32 id) const;
  void BreakDynasticAlliancesWith(u32 id);

 private:
  u32 OwnerId() const;

  CCountry* country_;
  std::array<CRelation, 99> records_{};
  u8 atWarWithAnyone_ = 0;
};

}  // namespace qz
