#pragma once
// The plan of the sample world: the generation groups (a piece of land,
// sea or lake that is cut into a given number of provinces and belongs to
// one area, region and continent), where each group lies (anchor points),
// and which province ids each group's provinces take. Every id the game's
// rules hard-code gets its role here, by a pin: the province grown from a
// seed at the pinned point takes that id.
#include <string>
#include <vector>

#include "MapProjection.h"

namespace worldgen {

enum class GroupKind : unsigned char { Land, Sea, Lake };

struct Pin {
  int id;     // 0: a province must grow here, with any id of its block
  LonLat at;
};

struct GroupDef {
  std::string key;
  GroupKind kind;
  int area;
  int region;
  int continent;
  int count;                   // provinces to cut
  std::vector<LonLat> anchors; // the group's territory is what lies nearest these (and its pins)
  std::vector<Pin> pins;
};

struct IdRange {
  int first;
  int last;
};

// Ids taken by the provinces of some groups: pinned ids first, then the
// ids of `coastal` by provinces with a sea neighbour, the rest in
// geographic order (north to south in bands, then west to east).
struct IdBlock {
  std::vector<IdRange> ids;
  std::vector<int> groups;  // indices into WorldPlan::groups
  std::vector<IdRange> coastal;
};

struct WorldPlan {
  std::vector<GroupDef> groups;
  std::vector<IdBlock> blocks;
};

const WorldPlan& Plan();

// Region and continent of a land area (1..138) as its name suggests.
int AreaRegion(int area);
int AreaContinent(int area);

inline constexpr int kSeaArea = 139;
inline constexpr int kLakeArea = 140;
inline constexpr int kLakeRegion = 59;

}  // namespace worldgen
