#pragma once
// The country's technology: four tracks (land, naval, infrastructure,
// trade), each a level that research points raise one step at a time, and
// the stability record of the same shape; with the tech group and the
// "technology" block of save games.
#include <array>

#include "core/Types.h"
#include "core/time/GameDate.h"

namespace qz {

class CCountry;
class CLevelTable;
class CStatementReader;
class CValueNode;

inline constexpr i32 kMinStability = -3;
inline constexpr i32 kMaxStability = 3;

// Tech groups.
enum TechGroup : u32 { kTechLatin = 0, kTechOrthodox = 1, kTechMuslim = 2, kTechExotic = 3 };
// Technology tracks.
enum TechTrack : u32 { kLandTech = 0, kNavalTech = 1, kInfraTech = 2, kTradeTech = 3 };

// latin 1.0, orthodox 0.8, muslim 0.6, exotic 0.1; any other 0.
f32 TechGroupFactor(u32 group);

class CTechnology {
 public:
  // The track selects the level table and the text keys.
  explicit CTechnology(u32 track) : track_(track) {}
  virtual ~CTechnology() = default;

  virtual bool CanAdvance() const;
  virtual void LevelUp() { ++level_; }
  const char* CurrentLevelName() const { return LevelName(level_); }
  virtual const char* LevelName(i32 level) const;
  // "---" once the track cannot advance.
  const char* NextLevelName() const;
  virtual const char* ImprovementText() const;
  virtual i32 ResearchCost() const;
  // Adds the points (never below zero in all); once they pay the research
  // cost, one level is gained and the rest kept. True on a gain.
  bool AddPoints(i32 points);
  // Held within 0 .. MaxLevel.
  virtual void SetLevel(i32 level);
  i32 GetLevel() const { return level_; }
  // The table's rows, sentinel included, minus 1.
  virtual i32 MaxLevel() const;
  bool CanBoost() const;
  // No boost for a year from today.
  void StartBoostWait();

  // The body of a Technology block up to its "}": 0; -2 after an unknown
  // key; -1 when the input ends.
  int Read(CStatementReader& reader);
  CValueNode* Write() const;

  void SetOwner(CCountry* country) { owner_ = country; }
  CCountry* GetOwner() const { return owner_; }
  const CLevelTable& Table() const;
  u32 Track() const { return track_; }

  CGameDate nextBoostDate;
  i32 researchPoints = 0;

 protected:
  i32 level_ = 0;
  CCountry* owner_ = nullptr;

 private:
  u32 track_;
};

// Stability: a level of -3..3 that scales the tax; it has no level table.
class CStability : public CTechnology {
 public:
  CStability() : CTechnology(kLandTech) {}

  bool CanAdvance() const override { return level_ < kMaxStability; }
  const char* LevelName(i32) const override { return " "; }
  const char* ImprovementText() const override { return " "; }
  i32 ResearchCost() const override;
  void SetLevel(i32 level) override;
  i32 MaxLevel() const override { return kMaxStability; }
  void Add(i32 n) { SetLevel(level_ + n); }
  void Subtract(i32 n) { SetLevel(level_ - n); }
  f32 GetTaxFactor() const;
};

class CTechBase {
 public:
  explicit CTechBase(CCountry* country);
  virtual ~CTechBase() = default;

  // The owner of the base, the four tracks and the stability record.
  void SetOwner(CCountry* country);

  CTechnology& Track(u32 track) { return tracks_[track < tracks_.size() ? track : 0]; }
  const CTechnology& Track(u32 track) const { return tracks_[track < tracks_.size() ? track : 0]; }
  CStability& Stability() { return stability_; }
  const CStability& Stability() const { return stability_; }

  i32 GetStability() const { return stability_.GetLevel(); }
  // Held within -3..3.
  void SetStability(i32 level) { stability_.SetLevel(level); }
  u32 GetTechGroup() const { return techGroup_; }
  void SetTechGroup(u32 group) { techGroup_ = group; }
  i32 GetLevel(u32 track) const { return track < tracks_.size() ? tracks_[track].GetLevel() : 0; }
  void SetLevel(u32 track, i32 level);
  CCountry* GetCountry() const { return country_; }

  // Level predicates: the track's level is at least the number.
  bool HasLandLevel(i32 level) const { return GetLevel(kLandTech) >= level; }
  bool HasNavalLevel(i32 level) const { return GetLevel(kNavalTech) >= level; }
  bool HasInfraLevel(i32 level) const { return GetLevel(kInfraTech) >= level; }
  bool HasTradeLevel(i32 level) const { return GetLevel(kTradeTech) >= level; }
  bool HasLandLevel1() const { return HasLandLevel(1); }
  bool HasLandLevel3() const { return HasLandLevel(3); }
  bool HasLandLevel12() const { return HasLandLevel(12); }
  bool HasLandLevel17() const { return HasLandLevel(17); }
  bool HasLandLevel20() const { return HasLandLevel(20); }
  bool HasLandLevel29() const { return HasLandLevel(29); }
  bool HasLandLevel31() const { return HasLandLevel(31); }
  bool HasLandLevel43() const { return HasLandLevel(43); }
  bool HasNavalLevel1() const { return HasNavalLevel(1); }
  bool HasNavalLevel5() const { return HasNavalLevel(5); }
  bool HasNavalLevel13() const { return HasNavalLevel(13); }
  bool HasNavalLevel16() const { return HasNavalLevel(16); }
  bool HasNavalLevel19() const { return HasNavalLevel(19); }
  bool HasNavalLevel34() const { return HasNavalLevel(34); }
  bool HasNavalLevel38() const { return HasNavalLevel(38); }
  bool HasInfraLevel1() const { return HasInfraLevel(1); }
  bool HasInfraLevel2() const { return HasInfraLevel(2); }
  bool HasInfraLevel3() const { return HasInfraLevel(3); }
  bool HasInfraLevel4() const { return HasInfraLevel(4); }
  bool HasInfraLevel5() const { return HasInfraLevel(5); }
  bool HasInfraLevel6() const { return HasInfraLevel(6); }
  bool HasTradeLevel1() const { return HasTradeLevel(1); }
  bool HasTradeLevel2() const { return HasTradeLevel(2); }
  bool HasTradeLevel3() const { return HasTradeLevel(3); }
  bool HasTradeLevel4() const { return HasTradeLevel(4); }
  // Land units may enter undiscovered provinces from level 11, fleets
  // undiscovered seas from naval level 21 (Portugal always); in fantasy
  // mode always.
  bool CanLandUnitsExplore() const;
  bool CanFleetsExplore() const;

  // The body of the "technology" block up to its "}": 0 or -2; -1 when the
  // input ends.
  int Read(CStatementReader& reader);
  CValueNode* Write() const;

 private:
  CCountry* country_;
  std::array<CTechnology, 4> tracks_{CTechnology(kLandTech), CTechnology(kNavalTech), CTechnology(kInfraTech),
                                     CTechnology(kTradeTech)};
  CStability stability_;
  u32 techGroup_ = kTechLatin;
};

// The number of existing countries in each tech group, as last counted.
const std::array<i32, 4>& CountriesByTechGroup();
void CountCountriesByTechGroup();

}  // namespace qz
