#pragma once
// Labelling tools on a raster that ends at the map's seam (x = 0 and the
// last column are not neighbours here): growing labels from seeds, finding
// connected parts, placing seeds by weighted k-means, and attaching the
// cells that no seed reached to the nearest label.
#include <cmath>
#include <cstdint>
#include <vector>

namespace worldgen {

inline constexpr std::int32_t kNoLabel = -1;

struct Seed {
  int x;
  int y;
  int label;
};

inline std::size_t CellIndex(int x, int y, int width) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

// Calls visit(cell, x, y) for each of the four neighbours of (x, y) that
// lie on the raster.
template <class Visit>
void ForEachNeighbour(int x, int y, int width, int height, Visit visit) {
  if (x + 1 < width) visit(CellIndex(x + 1, y, width), x + 1, y);
  if (x > 0) visit(CellIndex(x - 1, y, width), x - 1, y);
  if (y + 1 < height) visit(CellIndex(x, y + 1, width), x, y + 1);
  if (y > 0) visit(CellIndex(x, y - 1, width), x, y - 1);
}

// Grows the seeds' labels into unlabelled cells that pass(cell, label)
// admits, each cell taking the seed nearest in straight-line distance among
// those whose growth reaches it (a Voronoi division that follows the
// passable cells). Seeds on labelled cells are skipped.
template <class Pass>
void GrowFromSeeds(int width, int height, const std::vector<Seed>& seeds, std::vector<std::int32_t>& label, Pass pass) {
  std::vector<std::uint16_t> best(label.size(), 0xFFFF);
  std::vector<std::vector<std::uint64_t>> buckets(1);
  auto push = [&](std::size_t cell, std::size_t seed, std::size_t d) {
    if (d >= buckets.size()) buckets.resize(d + 1);
    buckets[d].push_back((static_cast<std::uint64_t>(seed) << 32) | static_cast<std::uint64_t>(cell));
  };
  for (std::size_t s = 0; s < seeds.size(); ++s) {
    const std::size_t cell = CellIndex(seeds[s].x, seeds[s].y, width);
    if (label[cell] != kNoLabel || best[cell] == 0) continue;
    best[cell] = 0;
    push(cell, s, 0);
  }
  for (std::size_t d = 0; d < buckets.size(); ++d) {
    while (!buckets[d].empty()) {
      const std::uint64_t entry = buckets[d].back();
      buckets[d].pop_back();
      const std::size_t cell = static_cast<std::size_t>(entry & 0xFFFFFFFFu);
      const std::size_t s = static_cast<std::size_t>(entry >> 32);
      if (label[cell] != kNoLabel) continue;
      const Seed& seed = seeds[s];
      label[cell] = seed.label;
      const int x = static_cast<int>(cell % static_cast<std::size_t>(width));
      const int y = static_cast<int>(cell / static_cast<std::size_t>(width));
      ForEachNeighbour(x, y, width, height, [&](std::size_t n, int nx, int ny) {
        if (label[n] != kNoLabel || !pass(n, seed.label)) return;
        const double dx = nx - seed.x;
        const double dy = ny - seed.y;
        std::size_t nd = static_cast<std::size_t>(std::sqrt(dx * dx + dy * dy));
        if (nd < d) nd = d;
        if (nd >= 0xFFFF) nd = 0xFFFE;
        if (nd >= best[n]) return;
        best[n] = static_cast<std::uint16_t>(nd);
        push(n, s, nd);
      });
    }
    std::vector<std::uint64_t>().swap(buckets[d]);
  }
}

// Connected parts of cells with equal key (key < 0: no part); returns the
// part of every cell (kNoLabel outside) and the number of parts.
template <class Key>
int FindParts(int width, int height, Key key, std::vector<std::int32_t>& part) {
  part.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kNoLabel);
  std::vector<std::uint32_t> queue;
  int count = 0;
  for (std::size_t start = 0; start < part.size(); ++start) {
    if (part[start] != kNoLabel) continue;
    const int k = key(start);
    if (k < 0) continue;
    part[start] = count;
    queue.assign(1, static_cast<std::uint32_t>(start));
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const std::size_t cell = queue[head];
      const int x = static_cast<int>(cell % static_cast<std::size_t>(width));
      const int y = static_cast<int>(cell / static_cast<std::size_t>(width));
      ForEachNeighbour(x, y, width, height, [&](std::size_t c, int, int) {
        if (part[c] != kNoLabel || key(c) != k) return;
        part[c] = count;
        queue.push_back(static_cast<std::uint32_t>(c));
      });
    }
    ++count;
  }
  return count;
}

// Scratch space for AttachParts, reused across calls.
struct AttachScratch {
  std::vector<std::uint8_t> done;
  std::vector<std::uint32_t> stamp;
  std::uint32_t next = 0;
};

// Gives each connected group of unlabelled cells that `wants` admits the
// label of the nearest labelled cell that `gives` admits, searching outward
// through any cells for at most maxSteps steps; a group with none in reach
// stays unlabelled.
template <class Wants, class Gives>
void AttachParts(int width, int height, std::vector<std::int32_t>& label, Wants wants, Gives gives, int maxSteps,
                 AttachScratch& scratch) {
  const std::size_t cells = label.size();
  scratch.done.assign(cells, 0);
  if (scratch.stamp.size() != cells) {
    scratch.stamp.assign(cells, 0);
    scratch.next = 0;
  }
  std::vector<std::uint32_t> part;
  std::vector<std::uint32_t> frontier;
  std::vector<std::uint32_t> next;
  auto neighbours = [&](std::uint32_t cell, auto visit) {
    ForEachNeighbour(static_cast<int>(cell % static_cast<std::uint32_t>(width)),
                     static_cast<int>(cell / static_cast<std::uint32_t>(width)), width, height,
                     [&](std::size_t n, int, int) { visit(static_cast<std::uint32_t>(n)); });
  };
  for (std::size_t start = 0; start < cells; ++start) {
    if (label[start] != kNoLabel || scratch.done[start] || !wants(start)) continue;
    part.assign(1, static_cast<std::uint32_t>(start));
    scratch.done[start] = 1;
    for (std::size_t head = 0; head < part.size(); ++head) {
      neighbours(part[head], [&](std::uint32_t n) {
        if (scratch.done[n] || label[n] != kNoLabel || !wants(n)) return;
        scratch.done[n] = 1;
        part.push_back(n);
      });
    }
    const std::uint32_t stamp = ++scratch.next;
    for (const std::uint32_t c : part) scratch.stamp[c] = stamp;
    frontier = part;
    std::int32_t found = kNoLabel;
    for (int step = 0; step < maxSteps && found == kNoLabel && !frontier.empty(); ++step) {
      next.clear();
      for (const std::uint32_t c : frontier) {
        neighbours(c, [&](std::uint32_t n) {
          if (scratch.stamp[n] == stamp) return;
          scratch.stamp[n] = stamp;
          if (found == kNoLabel && label[n] != kNoLabel && gives(n)) found = label[n];
          next.push_back(n);
        });
      }
      frontier.swap(next);
    }
    if (found == kNoLabel) continue;
    for (const std::uint32_t c : part) label[c] = found;
  }
}

struct WeightedPoint {
  int x;
  int y;
  double weight;
};

// Places `count` seeds among the points: the fixed ones stay, the others
// start spread out (each new one where the weighted squared distance to the
// seeds so far is largest) and move to the weighted centre of their points
// for a few rounds, always onto one of the points.
std::vector<Seed> PlaceSeeds(const std::vector<WeightedPoint>& points, const std::vector<Seed>& fixed, int count);

}  // namespace worldgen
