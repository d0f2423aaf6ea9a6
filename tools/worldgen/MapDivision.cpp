#include "MapDivision.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "MapBorders.h"
#include "MapLabels.h"
#include "MapParallel.h"

namespace worldgen {
namespace {

constexpr int kAttachSteps = 160 / kCoarseScale;  // coarse cells an island may lie from its province
constexpr int kMaxSamples = 20000;      // k-means points per part
constexpr int kSquare = 8;              // fine cells per side of a province's own square
constexpr double kCoastWeight = 3.0;    // extra weight of sea right at the coast
constexpr double kCoastReach = 160.0 / kCoarseScale;  // coarse cells over which that weight fades
constexpr double kRiverPenalty = 40.0 / kCoarseScale; // coarse cells a river adds to the way to a seed beyond it

// The nearest cell around `c` that `accept` admits, within `radius`.
template <class Accept>
bool Snap(Cell c, int width, int height, int radius, Accept accept, Cell& out) {
  for (int r = 0; r <= radius; ++r) {
    long best = std::numeric_limits<long>::max();
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        const int x = c.x + dx;
        const int y = c.y + dy;
        if (x < 0 || x >= width || y < 0 || y >= height || !accept(CellIndex(x, y, width))) continue;
        const long d = static_cast<long>(dx) * dx + static_cast<long>(dy) * dy;
        if (d < best) {
          best = d;
          out = {x, y};
        }
      }
    }
    if (best != std::numeric_limits<long>::max()) return true;
  }
  return false;
}

std::vector<std::uint16_t> CoastDistance(const KindRaster& coarse) {
  const int w = coarse.width;
  const int h = coarse.height;
  std::vector<std::uint16_t> dist(coarse.kind.size(), 0xFFFF);
  std::vector<std::uint32_t> frontier;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint8_t k = coarse.At(x, y);
      const bool edge = (x + 1 < w && (coarse.At(x + 1, y) == kLandCell) != (k == kLandCell)) ||
                        (x > 0 && (coarse.At(x - 1, y) == kLandCell) != (k == kLandCell)) ||
                        (y + 1 < h && (coarse.At(x, y + 1) == kLandCell) != (k == kLandCell)) ||
                        (y > 0 && (coarse.At(x, y - 1) == kLandCell) != (k == kLandCell));
      if (edge) {
        dist[CellIndex(x, y, w)] = 0;
        frontier.push_back(static_cast<std::uint32_t>(CellIndex(x, y, w)));
      }
    }
  }
  std::vector<std::uint32_t> next;
  for (std::uint16_t d = 1; !frontier.empty() && d < 2000; ++d) {
    next.clear();
    for (const std::uint32_t cell : frontier) {
      const int x = static_cast<int>(cell % static_cast<std::uint32_t>(w));
      const int y = static_cast<int>(cell / static_cast<std::uint32_t>(w));
      const bool land = coarse.kind[cell] == kLandCell;
      const int nx[4] = {x + 1, x - 1, x, x};
      const int ny[4] = {y, y, y + 1, y - 1};
      for (int n = 0; n < 4; ++n) {
        if (nx[n] < 0 || nx[n] >= w || ny[n] < 0 || ny[n] >= h) continue;
        const std::size_t c = CellIndex(nx[n], ny[n], w);
        if (dist[c] != 0xFFFF || (coarse.kind[c] == kLandCell) != land) continue;
        dist[c] = d;
        next.push_back(static_cast<std::uint32_t>(c));
      }
    }
    frontier.swap(next);
  }
  for (std::uint16_t& d : dist) d = std::min<std::uint16_t>(d, 2000);
  return dist;
}

// The ground area a coarse cell stands for, sea near a coast counting more.
class CellWeights {
 public:
  CellWeights(const KindRaster& coarse, const std::vector<std::uint16_t>& coast) : coarse_(coarse), coast_(coast) {
    for (int y = 0; y < coarse.height; ++y) rowArea_.push_back(projection::PixelArea((y + 0.5) * kCoarseScale));
    for (int d = 0; d <= 2000; ++d) coastFactor_.push_back(1.0 + kCoastWeight * std::exp(-d / kCoastReach));
  }
  double operator[](std::size_t c) const {
    const double area = rowArea_[c / static_cast<std::size_t>(coarse_.width)];
    return coarse_.kind[c] == kOceanCell ? area * coastFactor_[coast_[c]] : area;
  }

 private:
  const KindRaster& coarse_;
  const std::vector<std::uint16_t>& coast_;
  std::vector<double> rowArea_;
  std::vector<double> coastFactor_;
};

struct Part {
  int group;
  double weight = 0;
  std::vector<std::uint32_t> cells;
  int seeds = 0;
  std::vector<Seed> pins;  // label = index into the group's pins
};

// Seeds for one group: its pins, and the rest shared among its parts.
bool SeedGroup(int g, const WorldPlan& plan, std::vector<Part>& parts, const std::vector<int>& groupParts,
               const CellWeights& cellWeight, int width, std::vector<DividedProvince>& provinces,
               std::vector<std::uint8_t>& used, std::string& error) {
  const GroupDef& def = plan.groups[static_cast<std::size_t>(g)];
  double total = 0;
  for (const int p : groupParts) total += parts[static_cast<std::size_t>(p)].weight;
  int pinned = 0;
  for (const int p : groupParts) pinned += static_cast<int>(parts[static_cast<std::size_t>(p)].pins.size());
  int remaining = def.count - pinned;
  if (remaining < 0 || groupParts.empty()) {
    error = "group " + def.key + " cannot hold its pins";
    return false;
  }
  for (const int p : groupParts) parts[static_cast<std::size_t>(p)].seeds = static_cast<int>(parts[static_cast<std::size_t>(p)].pins.size());
  const double eligible = total / (def.count * 3.0);
  auto pick = [&](bool onlyEligible) {
    int best = -1;
    double bestScore = -1;
    for (const int p : groupParts) {
      const Part& part = parts[static_cast<std::size_t>(p)];
      if (onlyEligible && part.weight < eligible && part.pins.empty()) continue;
      const double score = part.weight / (part.seeds + 1);
      if (score > bestScore) {
        bestScore = score;
        best = p;
      }
    }
    return best;
  };
  while (remaining > 0) {
    int best = pick(true);
    if (best < 0) best = pick(false);
    ++parts[static_cast<std::size_t>(best)].seeds;
    --remaining;
  }
  for (const int p : groupParts) {
    Part& part = parts[static_cast<std::size_t>(p)];
    if (part.seeds == 0) continue;
    if (part.seeds > static_cast<int>(part.cells.size())) {
      error = "group " + def.key + " has a part too small for its seeds";
      return false;
    }
    int stride = 1;
    while (part.cells.size() / static_cast<std::size_t>(stride * stride) > kMaxSamples) ++stride;
    std::vector<WeightedPoint> points;
    for (const std::uint32_t c : part.cells) {
      const int x = static_cast<int>(c % static_cast<std::uint32_t>(width));
      const int y = static_cast<int>(c / static_cast<std::uint32_t>(width));
      if (x % stride == 0 && y % stride == 0) points.push_back({x, y, cellWeight[c]});
    }
    if (static_cast<int>(points.size()) < part.seeds * 4) {
      points.clear();
      for (const std::uint32_t c : part.cells) {
        points.push_back({static_cast<int>(c % static_cast<std::uint32_t>(width)),
                          static_cast<int>(c / static_cast<std::uint32_t>(width)), cellWeight[c]});
      }
    }
    const std::vector<Seed> seeds = PlaceSeeds(points, part.pins, part.seeds);
    for (std::size_t s = 0; s < seeds.size(); ++s) {
      Seed seed = seeds[s];
      std::size_t cell = CellIndex(seed.x, seed.y, width);
      if (used[cell]) {
        // Two seeds on one cell: the later moves to the nearest free cell of its part.
        long best = std::numeric_limits<long>::max();
        for (const std::uint32_t c : part.cells) {
          if (used[c]) continue;
          const long dx = static_cast<long>(c % static_cast<std::uint32_t>(width)) - seed.x;
          const long dy = static_cast<long>(c / static_cast<std::uint32_t>(width)) - seed.y;
          if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            cell = c;
          }
        }
        if (used[cell]) {
          error = "group " + def.key + ": no room for a seed";
          return false;
        }
        seed.x = static_cast<int>(cell % static_cast<std::size_t>(width));
        seed.y = static_cast<int>(cell / static_cast<std::size_t>(width));
      }
      used[cell] = 1;
      DividedProvince province;
      province.group = g;
      province.pinId = s < part.pins.size() ? def.pins[static_cast<std::size_t>(part.pins[s].label)].id : -1;
      province.seedX = seed.x;
      province.seedY = seed.y;
      provinces.push_back(province);
    }
  }
  return true;
}

// Carries the coarse provinces to the fine raster: each fine cell takes, of
// the provinces of its own kind around it, the one whose seed is nearest to
// the cell's warped position (so that borders bend naturally); a seed beyond
// a major river counts as farther away, so that borders near a river follow
// it. Where provinces of two groups meet, the group whose anchors lie
// nearer takes the cell first, so that group borders run as the anchors'
// own division.
struct RefineInput {
  const KindRaster& fine;
  const std::vector<std::int32_t>& coarse;
  int cw;
  int ch;
  const std::vector<DividedProvince>& provinces;
  const std::vector<CellKind>& provinceKind;
  const std::vector<std::vector<Seed>>& groupAnchors;
  const RiverBarrier& rivers;
};

// The province for a fine cell at (px, py) in coarse units, looked up from
// the coarse cells around (cx, cy); -1 when none of the cell's kind is near.
int ChooseProvince(const RefineInput& in, int fx, int fy, std::uint8_t kind, double px, double py, int cx, int cy,
                   int maxRadius, bool nearRiver) {
  for (int radius = 1; radius <= maxRadius; ++radius) {
    int candidates[49];
    int count = 0;
    for (int dy = -radius; dy <= radius; ++dy) {
      const int y = cy + dy;
      if (y < 0 || y >= in.ch) continue;
      for (int dx = -radius; dx <= radius; ++dx) {
        const int x = cx + dx;
        if (x < 0 || x >= in.cw) continue;
        const std::int32_t p = in.coarse[CellIndex(x, y, in.cw)];
        if (in.provinceKind[static_cast<std::size_t>(p)] != kind) continue;
        if (std::find(candidates, candidates + count, p) == candidates + count) candidates[count++] = p;
      }
    }
    if (count == 0) continue;
    int group = in.provinces[static_cast<std::size_t>(candidates[0])].group;
    bool mixed = false;
    for (int i = 1; i < count; ++i) mixed = mixed || in.provinces[static_cast<std::size_t>(candidates[i])].group != group;
    if (mixed) {
      double bestGroup = std::numeric_limits<double>::max();
      for (int i = 0; i < count; ++i) {
        const int g = in.provinces[static_cast<std::size_t>(candidates[i])].group;
        for (const Seed& a : in.groupAnchors[static_cast<std::size_t>(g)]) {
          const double dx = px - (a.x + 0.5);
          const double dy = py - (a.y + 0.5);
          if (dx * dx + dy * dy < bestGroup) {
            bestGroup = dx * dx + dy * dy;
            group = g;
          }
        }
      }
    }
    int chosen = -1;
    double bestD = std::numeric_limits<double>::max();
    for (int i = 0; i < count; ++i) {
      const DividedProvince& dp = in.provinces[static_cast<std::size_t>(candidates[i])];
      if (dp.group != group) continue;
      const double ddx = px - (dp.seedX + 0.5);
      const double ddy = py - (dp.seedY + 0.5);
      double d = ddx * ddx + ddy * ddy;
      if (nearRiver) {
        d = std::sqrt(d);
        if (in.rivers.Crosses(fx + 0.5, fy + 0.5, (dp.seedX + 0.5) * kFinePerCoarse, (dp.seedY + 0.5) * kFinePerCoarse)) d += kRiverPenalty;
      }
      if (d < bestD) {
        bestD = d;
        chosen = candidates[i];
      }
    }
    if (chosen >= 0) return chosen;
  }
  return -1;
}

void Refine(const RefineInput& in, std::vector<std::uint16_t>& out) {
  const KindRaster& fine = in.fine;
  const int cw = in.cw;
  const int ch = in.ch;
  out.assign(fine.kind.size(), 0);
  // Coarse cells whose whole neighbourhood is one province need no search.
  std::vector<std::uint8_t> uniform(in.coarse.size(), 0);
  for (int y = 1; y + 1 < ch; ++y) {
    for (int x = 1; x + 1 < cw; ++x) {
      const std::int32_t p = in.coarse[CellIndex(x, y, cw)];
      bool same = true;
      for (int dy = -1; dy <= 1 && same; ++dy) {
        const std::int32_t* row = &in.coarse[CellIndex(x - 1, y + dy, cw)];
        same = row[0] == p && row[1] == p && row[2] == p;
      }
      uniform[CellIndex(x, y, cw)] = same;
    }
  }
  // Coarse cells deep inside one province (uniform all round for two more
  // cells, farther than any warp reaches) need no warp either.
  std::vector<std::uint8_t> deep(in.coarse.size(), 0);
  for (int y = 3; y + 3 < ch; ++y) {
    for (int x = 3; x + 3 < cw; ++x) {
      bool all = true;
      for (int dy = -2; dy <= 2 && all; ++dy) {
        for (int dx = -2; dx <= 2 && all; ++dx) all = uniform[CellIndex(x + dx, y + dy, cw)] != 0;
      }
      deep[CellIndex(x, y, cw)] = all && in.coarse[CellIndex(x - 2, y, cw)] == in.coarse[CellIndex(x, y, cw)] &&
                                  in.coarse[CellIndex(x + 2, y, cw)] == in.coarse[CellIndex(x, y, cw)] &&
                                  in.coarse[CellIndex(x, y - 2, cw)] == in.coarse[CellIndex(x, y, cw)] &&
                                  in.coarse[CellIndex(x, y + 2, cw)] == in.coarse[CellIndex(x, y, cw)];
    }
  }
  ParallelSlices(fine.height, [&](int firstRow, int lastRow) {
    for (int fy = firstRow; fy < lastRow; ++fy) {
      for (int fx = 0; fx < fine.width; ++fx) {
        const std::size_t f = CellIndex(fx, fy, fine.width);
        const std::uint8_t kind = fine.kind[f];
        const std::size_t own = CellIndex(fx / kFinePerCoarse, fy / kFinePerCoarse, cw);
        if (deep[own] && in.provinceKind[static_cast<std::size_t>(in.coarse[own])] == kind && !in.rivers.Near(f)) {
          out[f] = static_cast<std::uint16_t>(in.coarse[own] + 1);
          continue;
        }
        const Warp w = BorderWarp(fx, fy);
        const double px = (fx + 0.5 + w.x) / kFinePerCoarse;
        const double py = (fy + 0.5 + w.y) / kFinePerCoarse;
        const int wx = std::clamp(static_cast<int>(std::floor(px)), 0, cw - 1);
        const int wy = std::clamp(static_cast<int>(std::floor(py)), 0, ch - 1);
        const bool nearRiver = kind == kLandCell && in.rivers.Near(f);
        const std::int32_t centre = in.coarse[CellIndex(wx, wy, cw)];
        if (!nearRiver && uniform[CellIndex(wx, wy, cw)] && in.provinceKind[static_cast<std::size_t>(centre)] == kind) {
          out[f] = static_cast<std::uint16_t>(centre + 1);
          continue;
        }
        const int cx = fx / kFinePerCoarse;
        const int cy = fy / kFinePerCoarse;
        int chosen = ChooseProvince(in, fx, fy, kind, px, py, wx, wy, nearRiver ? 3 : 2, nearRiver);
        // Near a coast the warped position may find no province of the
        // cell's kind; the cell's own place always does.
        if (chosen < 0) chosen = ChooseProvince(in, fx, fy, kind, (fx + 0.5) / kFinePerCoarse, (fy + 0.5) / kFinePerCoarse, cx, cy, 2, false);
        if (chosen < 0) chosen = in.coarse[CellIndex(cx, cy, cw)];
        out[f] = static_cast<std::uint16_t>(chosen + 1);
      }
    }
  });
}

// Gives every province one aligned 8 x 8 square of fine cells, smallest
// provinces first, each where it already has the most cells.
void ClaimSquares(int width, int height, std::vector<std::uint16_t>& fine, std::vector<DividedProvince>& provinces) {
  const int bw = width / kSquare;
  const int bh = height / kSquare;
  const std::size_t n = provinces.size();
  std::vector<int> bestCount(n, 0);
  std::vector<int> bestBlock(n, -1);
  std::vector<int> x0(n, bw), x1(n, -1), y0(n, bh), y1(n, -1);
  std::vector<int> counts(n + 1, 0);
  std::vector<std::uint16_t> seen;
  for (int by = 0; by < bh; ++by) {
    for (int bx = 0; bx < bw; ++bx) {
      seen.clear();
      for (int y = 0; y < kSquare; ++y) {
        for (int x = 0; x < kSquare; ++x) {
          const std::uint16_t v = fine[CellIndex(bx * kSquare + x, by * kSquare + y, width)];
          if (counts[v]++ == 0) seen.push_back(v);
        }
      }
      for (const std::uint16_t v : seen) {
        const std::size_t p = v - 1u;
        if (counts[v] > bestCount[p]) {
          bestCount[p] = counts[v];
          bestBlock[p] = by * bw + bx;
        }
        x0[p] = std::min(x0[p], bx);
        x1[p] = std::max(x1[p], bx);
        y0[p] = std::min(y0[p], by);
        y1[p] = std::max(y1[p], by);
        counts[v] = 0;
      }
    }
  }
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return bestCount[a] < bestCount[b]; });
  std::vector<std::uint8_t> locked(static_cast<std::size_t>(bw) * bh, 0);
  for (const std::size_t p : order) {
    int block = bestBlock[p];
    if (block < 0 || locked[static_cast<std::size_t>(block)]) {
      // Search the province's own blocks (and a ring round them) for the best free one.
      block = -1;
      int best = -1;
      const int v = static_cast<int>(p) + 1;
      for (int by = std::max(0, y0[p] - 1); by <= std::min(bh - 1, y1[p] + 1); ++by) {
        for (int bx = std::max(0, x0[p] - 1); bx <= std::min(bw - 1, x1[p] + 1); ++bx) {
          if (locked[static_cast<std::size_t>(by * bw + bx)]) continue;
          int count = 0;
          for (int y = 0; y < kSquare; ++y) {
            for (int x = 0; x < kSquare; ++x) count += fine[CellIndex(bx * kSquare + x, by * kSquare + y, width)] == v;
          }
          if (count > best) {
            best = count;
            block = by * bw + bx;
          }
        }
      }
      if (block < 0) continue;
    }
    locked[static_cast<std::size_t>(block)] = 1;
    const int bx = block % bw;
    const int by = block / bw;
    for (int y = 0; y < kSquare; ++y) {
      for (int x = 0; x < kSquare; ++x) fine[CellIndex(bx * kSquare + x, by * kSquare + y, width)] = static_cast<std::uint16_t>(p + 1);
    }
    provinces[p].squareX = bx * kSquare;
    provinces[p].squareY = by * kSquare;
  }
}

}  // namespace

CellKind KindOfGroup(const GroupDef& group) {
  switch (group.kind) {
    case GroupKind::Land: return kLandCell;
    case GroupKind::Sea: return kOceanCell;
    default: return kLakeCell;
  }
}

bool DivideWorld(const KindRaster& fine, const WorldPlan& plan, std::vector<std::uint8_t> majorRivers, Division& out,
                 std::string& error) {
  out.coarse = Coarsen(fine);
  KindRaster& coarse = out.coarse;
  const int cw = coarse.width;
  const int ch = coarse.height;
  const std::size_t cells = coarse.kind.size();
  std::vector<CellKind> groupKind;
  for (const GroupDef& g : plan.groups) groupKind.push_back(KindOfGroup(g));

  // Each cell's group: the nearest anchor through cells of the group's kind.
  std::vector<Seed> anchors;
  for (std::size_t g = 0; g < plan.groups.size(); ++g) {
    const GroupDef& def = plan.groups[g];
    std::vector<LonLat> points = def.anchors;
    for (const Pin& pin : def.pins) points.push_back(pin.at);
    bool any = false;
    for (const LonLat& p : points) {
      Cell c;
      if (Snap(CellOf(p, kCoarseScale), cw, ch, 320 / kCoarseScale, [&](std::size_t i) { return coarse.kind[i] == groupKind[g]; }, c)) {
        anchors.push_back({c.x, c.y, static_cast<int>(g)});
        any = true;
      }
    }
    if (!any) {
      error = "group " + def.key + " has no anchor on its kind of cell";
      return false;
    }
  }
  std::vector<std::int32_t> group(cells, kNoLabel);
  GrowFromSeeds(cw, ch, anchors, group, [&](std::size_t c, int g) { return coarse.kind[c] == groupKind[static_cast<std::size_t>(g)]; });
  AttachScratch scratch;
  for (const CellKind kind : {kLandCell, kOceanCell, kLakeCell}) {
    AttachParts(cw, ch, group, [&](std::size_t c) { return coarse.kind[c] == kind; },
                [&](std::size_t c) { return coarse.kind[c] == kind; }, cw + ch, scratch);
  }
  for (std::size_t c = 0; c < cells; ++c) {
    if (group[c] == kNoLabel) {
      error = "a cell belongs to no group";
      return false;
    }
  }

  // Parts, their ground weights and pins.
  out.coastDistance = CoastDistance(coarse);
  const CellWeights cellWeight(coarse, out.coastDistance);
  std::vector<std::int32_t> partOf;
  const int partCount = FindParts(cw, ch, [&](std::size_t c) { return group[c]; }, partOf);
  std::vector<Part> parts(static_cast<std::size_t>(partCount));
  for (std::size_t c = 0; c < cells; ++c) {
    Part& part = parts[static_cast<std::size_t>(partOf[c])];
    part.group = group[c];
    part.weight += cellWeight[c];
    part.cells.push_back(static_cast<std::uint32_t>(c));
  }
  std::vector<std::vector<int>> groupParts(plan.groups.size());
  for (int p = 0; p < partCount; ++p) groupParts[static_cast<std::size_t>(parts[static_cast<std::size_t>(p)].group)].push_back(p);
  for (std::size_t g = 0; g < plan.groups.size(); ++g) {
    const GroupDef& def = plan.groups[g];
    for (std::size_t i = 0; i < def.pins.size(); ++i) {
      Cell c;
      if (!Snap(CellOf(def.pins[i].at, kCoarseScale), cw, ch, 800 / kCoarseScale,
                [&](std::size_t k) { return group[k] == static_cast<int>(g); }, c)) {
        error = "pin of group " + def.key + " is far from the group";
        return false;
      }
      parts[static_cast<std::size_t>(partOf[CellIndex(c.x, c.y, cw)])].pins.push_back({c.x, c.y, static_cast<int>(i)});
    }
  }

  // Seeds and provinces.
  std::vector<std::uint8_t> used(cells, 0);
  out.provinces.clear();
  for (std::size_t g = 0; g < plan.groups.size(); ++g) {
    if (!SeedGroup(static_cast<int>(g), plan, parts, groupParts[g], cellWeight, cw, out.provinces, used, error)) return false;
  }
  std::vector<Seed> seeds;
  std::vector<CellKind> provinceKind;
  for (std::size_t p = 0; p < out.provinces.size(); ++p) {
    seeds.push_back({out.provinces[p].seedX, out.provinces[p].seedY, static_cast<int>(p)});
    provinceKind.push_back(groupKind[static_cast<std::size_t>(out.provinces[p].group)]);
  }
  std::vector<std::int32_t> province(cells, kNoLabel);
  GrowFromSeeds(cw, ch, seeds, province, [&](std::size_t c, int p) {
    return group[c] == out.provinces[static_cast<std::size_t>(p)].group;
  });
  // Islands without a seed join the nearest land province when it is close; farther ones are given up to the sea.
  AttachParts(cw, ch, province, [&](std::size_t c) { return coarse.kind[c] == kLandCell; },
              [&](std::size_t c) { return provinceKind[static_cast<std::size_t>(province[c])] == kLandCell; }, kAttachSteps,
              scratch);
  for (std::size_t c = 0; c < cells; ++c) {
    if (province[c] == kNoLabel && coarse.kind[c] == kLandCell) coarse.kind[c] = kOceanCell;
  }
  for (const CellKind kind : {kOceanCell, kLakeCell}) {
    AttachParts(cw, ch, province, [&](std::size_t c) { return coarse.kind[c] == kind; },
                [&](std::size_t c) { return provinceKind[static_cast<std::size_t>(province[c])] == kind; }, cw + ch, scratch);
  }
  for (std::size_t c = 0; c < cells; ++c) {
    if (province[c] == kNoLabel) {
      error = "a cell belongs to no province";
      return false;
    }
  }
  std::vector<std::vector<Seed>> groupAnchors(plan.groups.size());
  for (const Seed& a : anchors) groupAnchors[static_cast<std::size_t>(a.label)].push_back(a);
  const RiverBarrier barrier(std::move(majorRivers), fine.width, fine.height);
  Refine({fine, province, cw, ch, out.provinces, provinceKind, groupAnchors, barrier}, out.fine);
  ClaimSquares(fine.width, fine.height, out.fine, out.provinces);

  // Mend what the warp and the rivers did to the shapes.
  out.kinds.clear();
  for (const CellKind k : provinceKind) out.kinds.push_back(k);
  out.locked.assign(out.fine.size(), 0);
  out.main.clear();
  for (const DividedProvince& p : out.provinces) {
    for (int y = 0; y < kSquare; ++y) {
      for (int x = 0; x < kSquare; ++x) out.locked[CellIndex(p.squareX + x, p.squareY + y, fine.width)] = 1;
    }
    out.main.push_back(CellIndex(p.squareX, p.squareY, fine.width));
  }
  out.sensible = CoarseNeighbours(province, cw, ch);
  BorderRaster raster{out.fine, fine.width, fine.height, out.kinds, out.locked, out.main};
  auto bend = [&] {
    bool bent = false;
    for (int round = 0; round < 4; ++round) {
      const std::vector<StraightRun> runs = FindStraightRuns(raster);
      if (runs.empty()) break;
      BendStraightRuns(raster, runs);
      bent = true;
    }
    return bent;
  };
  auto mend = [&] {
    MendFragments(raster);
    if (MendContacts(raster, out.sensible)) MendFragments(raster);
  };
  bend();
  mend();
  // Mending can leave a straight stretch where a piece changed hands.
  if (bend()) mend();
  return true;
}

}  // namespace worldgen
