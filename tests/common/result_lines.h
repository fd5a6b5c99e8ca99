// Readers of convert's result lines for the tests: the numbers of each line, and geographic lines
// in degrees, minutes and seconds.
#pragma once

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/text_checks.h"

namespace pelorin {

// The numbers of each non-empty line.
inline std::vector<std::vector<long double>> NumberLines(const std::string& out) {
  std::vector<std::vector<long double>> lines;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) lines.push_back(NumbersIn(line));
  return lines;
}

struct TLatLon {
  long double lat = 0, lon = 0, h = 0;
};

// Lines "D M S  D M S  h" (latitude, longitude; the sign stands on the degrees, "-0 30 0" included),
// without names.
inline std::vector<TLatLon> DmsLines(const std::string& out) {
  std::vector<TLatLon> points;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.size() != 7) continue;
    auto angle = [&](size_t k) {
      const long double v = std::fabs(std::stold(w[k])) + std::stold(w[k + 1]) / 60 + std::stold(w[k + 2]) / 3600;
      return w[k][0] == '-' ? -v : v;
    };
    points.push_back({angle(0), angle(3), std::stold(w[6])});
  }
  return points;
}

// The distance in metres between two nearby points given in degrees (a sphere of the earth's mean
// radius: good to a part in a few hundred, which is all a millimetre tolerance asks).
inline long double GroundDistance(const TLatLon& a, const TLatLon& b) {
  constexpr long double kMetresPerDegree = 6371000.0L * 3.141592653589793238L / 180.0L;
  const long double north = (a.lat - b.lat) * kMetresPerDegree;
  const long double east = (a.lon - b.lon) * kMetresPerDegree * std::cos(a.lat * 3.141592653589793238L / 180.0L);
  return std::hypot(north, east);
}

}  // namespace pelorin
