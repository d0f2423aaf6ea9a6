#pragma once
// Territories: connected groups of provinces. A land territory holds the
// land provinces of one owner that touch through their leading neighbours,
// a sea territory the connected sea provinces of one region, a lake
// territory the connected lake provinces. Every territory knows the
// territories it borders and how many province borders it shares with
// each; every country keeps its land territories. The computer players read
// fronts and isolated holdings from them and are told of every link gained
// or lost and every territory that goes (TerritoryHooks).
//
// The game start builds them from the owners (BuildTerritories), every
// owner change regroups only the changed province's neighbourhood
// (UpdateTerritoriesOnOwnerChange), the teardown frees them.
#include <vector>

#include "core/Types.h"

namespace qz {

class CCountry;
class CProvince;

class CTerritory {
 public:
  enum Kind : i32 { kLand = 0, kLake = 1, kSea = 2 };

  struct Link {
    CTerritory* territory = nullptr;
    u32 count = 0;  // ordered (province, leading neighbour) pairs across the two
  };

  explicit CTerritory(Kind kind) : kind(kind) {}
  virtual ~CTerritory() = default;
  CTerritory(const CTerritory&) = delete;
  CTerritory& operator=(const CTerritory&) = delete;

  CTerritory* AsLand() { return kind == kLand ? this : nullptr; }
  CTerritory* AsSea() { return kind == kSea ? this : nullptr; }
  CTerritory* AsLake() { return kind == kLake ? this : nullptr; }
  virtual void AddProvince(CProvince* province);
  // Whether it was a member.
  virtual bool RemoveProvince(CProvince* province);

  // The owner of the first member; none for an empty territory.
  CCountry* GetOwner() const;
  bool HoldsOwnerCapital() const;
  // Clears the visit mark here and through every marked neighbour.
  void ClearVisitMarks();
  const Link* FindLink(const CTerritory* other) const;
  // Members without a city or with a colony only, counted when asked: a
  // colony grows into a city, and a city dwindles, without any owner
  // change, and a load counts afresh what a game in play would have kept.
  i32 CountColonialProvinces() const;

  std::vector<CProvince*> provinces;
  std::vector<Link> neighbours;
  Kind kind;
  u8 visited = 0;
};

// What the computer players are told. Unset: nobody listens.
struct TerritoryHooks {
  void (*linkGained)(CTerritory* territory, CTerritory* other) = nullptr;
  void (*linkLost)(CTerritory* territory, CTerritory* other) = nullptr;
  void (*removed)(CTerritory* territory) = nullptr;
  // A land territory made during play (a province won apart from its new
  // owner's land, or a territory split), once its provinces are in it.
  void (*added)(CTerritory* territory) = nullptr;
};
TerritoryHooks& GetTerritoryHooks();

void BuildTerritories();
void ClearTerritories();
// Whether the game start has built them (owner changes before that, while a
// scenario is read, leave the grouping to the build).
bool TerritoriesBuilt();
const std::vector<CTerritory*>& SeaTerritories();
const std::vector<CTerritory*>& LakeTerritories();

CTerritory* FindNeighbourTerritoryOf(const CProvince& province, const CCountry* country);
void AdjustNeighbourLink(CTerritory* territory, CTerritory* other, i32 delta);
// colonial: the province holds a trading post or a colony (the members'
// colonies are counted when asked, so an update without a change of owner
// has nothing to do).
void UpdateTerritoriesOnOwnerChange(CProvince& province, CCountry* newOwner, CCountry* oldOwner, bool colonial);

}  // namespace qz
