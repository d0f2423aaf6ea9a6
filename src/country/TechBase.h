#pragma once
// The country's technology: four tracks, the stability record and the tech
// group; the rules of technology fill this class in.
#include <array>

#include "core/Types.h"

namespace qz {

class CCountry;

inline constexpr i32 kMinStability = -3;
inline constexpr i32 kMaxStability = 3;

// Tech groups.
enum TechGroup : u32 { kTechLatin = 0, kTechOrthodox = 1, kTechMuslim = 2, kTechExotic = 3 };
// Technology tracks.
enum TechTrack : u32 { kLandTech = 0, kNavalTech = 1, kInfraTech = 2, kTradeTech = 3 };

// The four technology tracks, the stability record and the tech group.
class CTechBase {
 public:
  explicit CTechBase(CCountry* country) : country_(country) {}
  virtual ~CTechBase() = default;

  i32 GetStability() const { return stability_; }
  // Held within -3..3.
  void SetStability(i32 level);
  u32 GetTechGroup() const { return techGroup_; }
  void SetTechGroup(u32 group) { techGroup_ = group; }
  i32 GetLevel(u32 track) const { return track < levels_.size() ? levels_[track] : 0; }
  void SetLevel(u32 track, i32 level);
  CCountry* GetCountry() const { return country_; }

 private:
  CCountry* country_;
  std::array<i32, 4> levels_{};
  i32 stability_ = 0;
  u32 techGroup_ = kTechLatin;
};

}  // namespace qz
