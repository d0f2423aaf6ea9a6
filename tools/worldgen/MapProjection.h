#pragma once
// The projection of the sample world: longitude runs linearly across the
// 18,944 pixels of the map, starting at the seam in the Bering Strait;
// latitude runs from 80 N to 58 S with the middle northern latitudes drawn
// taller, so that Europe gets room for its many small provinces.
namespace worldgen {

struct LonLat {
  double lon;
  double lat;
};

struct MapXY {
  double x;
  double y;
};

namespace projection {

inline constexpr double kSeamLongitude = -169.0;
inline constexpr double kTopLatitude = 80.0;
inline constexpr double kBottomLatitude = -58.0;

// Map pixels (x in [0, width), y from the top; y may leave [0, height)).
double X(double lon);
double Y(double lat);
MapXY Project(LonLat p);
double Longitude(double x);
double Latitude(double y);
// Map pixels per degree of latitude at a latitude (north-south density).
double PixelsPerDegreeLatitude(double lat);
double PixelsPerDegreeLongitude();
// Relative ground area of one pixel at a map row (1 at the equator).
double PixelArea(double y);

}  // namespace projection
}  // namespace worldgen
