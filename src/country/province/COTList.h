#pragma once
// CCOTList: the one table of the centres of trade (at most 58) and the
// rules that place them: every owned land province trades with the centre
// that scores best for it by value, distance and the two owners' relations;
// once a year the table grows with the owned land and centres without
// merchants move to better places; every month the merchant totals are
// summed and six merchants in a centre earn victory points.
//
// The game object runs the yearly and monthly updates and the values; the
// game start clears the table, reads the `cot` blocks and assigns every
// province (CentreOfTradeInstall.h wires them).
#include <array>
#include <memory>

#include "core/Types.h"
#include "country/province/CentreOfTrade.h"

namespace qz {

class CProvince;

class CCOTList {
 public:
  static constexpr u32 kMaxCentres = 58;
  static constexpr u32 kCandidateSlots = 1473;

  struct Candidate {
    u32 province = 0;
    f32 score = 0.0f;
  };

  CCOTList() = default;
  // Deletes every centre (with its merchants and arrivals) and detaches the
  // provinces that pointed to them.
  void Clear();

  std::unique_ptr<CCentreOfTrade> NewCentre(u32 province) const;
  // The centre takes the next slot and its province points to it; false
  // (the centre is deleted) when the table is full, its province is no map
  // province or already hosts a centre.
  bool RegisterCentre(std::unique_ptr<CCentreOfTrade> centre);
  // A new centre in the province, with its message and the owner's first
  // merchant. With the table full no centre is made (null), but the message
  // and the merchant still come; a province that cannot host one (no map
  // province, or a host already) gets nothing: null.
  CCentreOfTrade* AddCentreOfTrade(u32 province);
  // The province's choice of centre (owned land provinces that host none).
  void AssignProvince(u32 province);
  // Drops the member lists a save gave, once the start has used them.
  void ForgetSavedMembers();
  void YearlyUpdate();
  void MonthlyUpdate();
  void RecomputeValues();
  // At the game's start: a loaded game keeps the values its save holds,
  // a new one works them out.
  void RecomputeValuesAtStart();

  u32 Count() const { return count_; }
  CCentreOfTrade* At(u32 index) const { return index < count_ ? centres_[index].get() : nullptr; }
  // Centres whose province has no owner (the scenario check's complaint).
  u32 CountOwnerless() const;
  // Centres where the country's merchants hold more than the level.
  i32 CountAbove(u32 countryId, f32 level) const;
  // An annexed country's merchants pass to its annexer: in each centre the
  // annexer's record takes them (up to the most one country keeps there)
  // with their income, and the centre's total is summed again. The annexed
  // country's merchants still on their way are dropped: their arrivals
  // were addressed to it and are never carried out.
  void TransferMerchants(u32 fromId, u32 toId);
  // Scratch of the yearly update, kept for the tests.
  const std::array<u32, kCandidateSlots>& Order() const { return order_; }
  u32 CandidateCount() const { return candidateCount_; }

 private:
  bool AssignFromSave(u32 province);
  void BuildCandidates();
  // The next candidate that trades with a centre and hosts none; 0 when the
  // candidates are used up.
  u32 NextMovingCandidate();
  void Replace(u32 index, u32 province);

  std::array<std::unique_ptr<CCentreOfTrade>, kMaxCentres> centres_;
  u32 count_ = 0;
  std::array<Candidate, kCandidateSlots> candidates_{};
  std::array<u32, kCandidateSlots> order_{};
  u32 candidateCount_ = 0;
  u32 cursor_ = 0;
};

// The program's table.
CCOTList& CentresOfTrade();
// The province hosts the centre it points to.
bool HostsCentreOfTrade(const CProvince& province);

}  // namespace qz
