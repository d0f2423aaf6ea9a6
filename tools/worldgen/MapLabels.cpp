#include "MapLabels.h"

#include <limits>

namespace worldgen {
namespace {

constexpr int kRounds = 10;

double Distance2(int ax, int ay, int bx, int by) {
  const double dx = ax - bx;
  const double dy = ay - by;
  return dx * dx + dy * dy;
}

std::size_t NearestSeed(const WeightedPoint& p, const std::vector<Seed>& seeds) {
  std::size_t best = 0;
  double bestD = std::numeric_limits<double>::max();
  for (std::size_t s = 0; s < seeds.size(); ++s) {
    const double d = Distance2(p.x, p.y, seeds[s].x, seeds[s].y);
    if (d < bestD) {
      bestD = d;
      best = s;
    }
  }
  return best;
}

}  // namespace

std::vector<Seed> PlaceSeeds(const std::vector<WeightedPoint>& points, const std::vector<Seed>& fixed, int count) {
  std::vector<Seed> seeds = fixed;
  if (points.empty()) return seeds;
  // Spread out the free seeds.
  std::vector<double> nearest(points.size(), std::numeric_limits<double>::max());
  for (const Seed& s : seeds) {
    for (std::size_t i = 0; i < points.size(); ++i) {
      nearest[i] = std::min(nearest[i], Distance2(points[i].x, points[i].y, s.x, s.y));
    }
  }
  if (seeds.empty() && count > 0) {
    double sx = 0, sy = 0, sw = 0;
    for (const WeightedPoint& p : points) {
      sx += p.x * p.weight;
      sy += p.y * p.weight;
      sw += p.weight;
    }
    const WeightedPoint centre{static_cast<int>(sx / sw), static_cast<int>(sy / sw), 1};
    std::size_t best = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
      if (Distance2(points[i].x, points[i].y, centre.x, centre.y) <
          Distance2(points[best].x, points[best].y, centre.x, centre.y)) {
        best = i;
      }
    }
    seeds.push_back({points[best].x, points[best].y, -1});
    for (std::size_t i = 0; i < points.size(); ++i) nearest[i] = Distance2(points[i].x, points[i].y, points[best].x, points[best].y);
  }
  while (static_cast<int>(seeds.size()) < count) {
    std::size_t best = 0;
    double bestScore = -1;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const double score = nearest[i] * points[i].weight;
      if (score > bestScore) {
        bestScore = score;
        best = i;
      }
    }
    seeds.push_back({points[best].x, points[best].y, -1});
    for (std::size_t i = 0; i < points.size(); ++i) {
      nearest[i] = std::min(nearest[i], Distance2(points[i].x, points[i].y, points[best].x, points[best].y));
    }
  }
  // Lloyd rounds for the free seeds.
  const std::size_t firstFree = fixed.size();
  std::vector<std::size_t> owner(points.size());
  for (int round = 0; round < kRounds; ++round) {
    std::vector<double> sx(seeds.size(), 0), sy(seeds.size(), 0), sw(seeds.size(), 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
      owner[i] = NearestSeed(points[i], seeds);
      sx[owner[i]] += points[i].x * points[i].weight;
      sy[owner[i]] += points[i].y * points[i].weight;
      sw[owner[i]] += points[i].weight;
    }
    for (std::size_t s = firstFree; s < seeds.size(); ++s) {
      if (sw[s] <= 0) continue;
      const double cx = sx[s] / sw[s];
      const double cy = sy[s] / sw[s];
      // Onto the nearest of its own points, so that it stays on its land.
      std::size_t best = points.size();
      double bestD = std::numeric_limits<double>::max();
      for (std::size_t i = 0; i < points.size(); ++i) {
        if (owner[i] != s) continue;
        const double dx = points[i].x - cx;
        const double dy = points[i].y - cy;
        const double d = dx * dx + dy * dy;
        if (d < bestD) {
          bestD = d;
          best = i;
        }
      }
      if (best < points.size()) {
        seeds[s].x = points[best].x;
        seeds[s].y = points[best].y;
      }
    }
  }
  return seeds;
}

}  // namespace worldgen
