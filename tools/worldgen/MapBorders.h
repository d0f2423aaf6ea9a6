#pragma once
// Natural province borders: the warp that bends the straight edges of the
// Voronoi division at two scales, the major rivers that borders near them
// follow, and the mending after both: pieces of a province cut off inside
// its neighbours join them, and contacts of a pixel or two between
// provinces the division did not make neighbours are taken apart.
#include <cstdint>
#include <vector>

#include "MapLabels.h"

namespace worldgen {

struct Warp {
  double x;  // fine cells
  double y;
};

// The displacement at which a fine cell looks up its province: smooth
// deterministic noise, 12 map pixels at a 128-pixel scale plus 4 at a
// 32-pixel one, continuous across the seam.
Warp BorderWarp(int fx, int fy);

// The major rivers on the fine raster, and whether one separates a cell
// from a point nearby.
class RiverBarrier {
 public:
  static constexpr int kReach = 12;  // fine cells from a river within which it matters

  RiverBarrier() = default;
  RiverBarrier(std::vector<std::uint8_t> riverCells, int width, int height);
  bool Near(std::size_t cell) const { return !near_.empty() && near_[cell] != 0; }
  // Whether the straight way from fine point (x0, y0) towards (x1, y1)
  // meets a river within kReach * 2 cells.
  bool Crosses(double x0, double y0, double x1, double y1) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> river_;
  std::vector<std::uint8_t> near_;
};

// Pairs of province indices (low, high) packed for lookup.
class PairSet {
 public:
  void Add(int a, int b);
  void Seal();  // after the last Add
  bool Has(int a, int b) const;

 private:
  std::vector<std::uint64_t> pairs_;
};

// Pairs of provinces whose coarse cells touch, corners included.
PairSet CoarseNeighbours(const std::vector<std::int32_t>& coarse, int width, int height);

// `fine` holds province index + 1 per cell (x wraps); `kind` the kind of
// each province; `locked` the cells that must keep their province (the
// provinces' own squares); `main` one cell of each province's main piece.
struct BorderRaster {
  std::vector<std::uint16_t>& fine;
  int width;
  int height;
  const std::vector<std::uint8_t>& kind;
  const std::vector<std::uint8_t>& locked;
  const std::vector<std::size_t>& main;
};

// Every piece of a province other than its main one that touches another
// province of its kind joins the one it shares most border with.
void MendFragments(BorderRaster& r);
// Contacts shorter than kMinNewContact cell edges between provinces that
// `sensible` does not pair are taken apart by giving the touching cells
// to a third neighbour; true when a cell changed.
inline constexpr int kMinNewContact = 3;
bool MendContacts(BorderRaster& r, const PairSet& sensible);

// A stretch of border between provinces a and b of one kind that runs
// straight for kStraightLimit map pixels or more: sampled at cell (x, y),
// the midpoints of its cell edges around lie within kStraightDeviation
// cells of the line through (mx, my) along (ux, uy).
inline constexpr int kStraightLimit = 40;
inline constexpr double kStraightDeviation = 0.5;
struct StraightRun {
  int x = 0;
  int y = 0;
  int a = 0;
  int b = 0;
  double mx = 0, my = 0, ux = 0, uy = 0;
};
// Every straight run, sampled at border cells a few cells apart (the seam,
// where the division ends, does not count).
std::vector<StraightRun> FindStraightRuns(const BorderRaster& r);
// Bends each run: the border near its middle moves a few cells to one side
// and back, fading out towards the run's ends.
void BendStraightRuns(BorderRaster& r, const std::vector<StraightRun>& runs);

// Whether the edge between neighbouring cells a and b lies in a channel one
// cell wide (the other kind on both sides of both cells): a contact the
// coast makes there is the geography's, not the division's.
bool InChannel(const BorderRaster& r, std::size_t a, std::size_t b);

// Connected pieces of equal province (x wrapping); returns the piece count.
int Pieces(const BorderRaster& r, std::vector<std::int32_t>& piece);

// Calls visit(a, b) for each pair of 4-neighbouring cells, each pair once (x wrapping).
template <class Visit>
void ForEachEdge(int width, int height, Visit visit) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t c = CellIndex(x, y, width);
      visit(c, CellIndex((x + 1) % width, y, width));
      if (y + 1 < height) visit(c, CellIndex(x, y + 1, width));
    }
  }
}

}  // namespace worldgen
