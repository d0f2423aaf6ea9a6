#pragma once
// The country's relations to the 99 country ids; the diplomatic records
// fill this class in.
#include <array>

#include "core/Types.h"

namespace qz {

class CCountry;
class CQZEvent;

inline constexpr i32 kMinRelation = -200;
inline constexpr i32 kMaxRelation = 200;

// One country's relation to another.
struct CRelation {
  i32 value = 0;
  u8 atWar = 0;
  u8 refusesTrade = 0;
};

// The 99 relation records of a country, by the other country's id.
class CRelations {
 public:
  explicit CRelations(CCountry* country) : country_(country) {}
  virtual ~CRelations() = default;
  // Start values (the diplomatic matrix, when it is read).
  virtual void Init();
  // Month, year and game start, and every event the country forwards.
  virtual int HandleEvent(CQZEvent& event);

  // Null for an id outside 0..98.
  CRelation* At(u32 countryId) { return countryId < records_.size() ? &records_[countryId] : nullptr; }
  CCountry* GetCountry() const { return country_; }

 private:
  CCountry* country_;
  std::array<CRelation, 99> records_{};
};

}  // namespace qz
