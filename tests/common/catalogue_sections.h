// Catalogue sections with tie points, built in the tests instead of stored as files.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "units/records.h"

namespace pelorin::testing {

// One tie-point row in block form: source northing, easting, destination northing, easting (mm).
inline std::string TiePointRow(Extended sn, Extended se, Extended dn, Extended de) {
  char text[160];
  std::snprintf(text, sizeof text, "%.3Lf %.3Lf %.3Lf %.3Lf", sn, se, dn, de);
  return text;
}

// A polynomial section of `count` pairs 500 m apart in northing from `startNorth`, with a smooth
// non-affine distortion so that polynomial and affine fits differ. Listed in descending northing:
// the loader sorts them.
inline std::vector<std::string> PolynomialSection(const std::string& name, int count, Extended startNorth = 5500000) {
  std::vector<std::string> lines = {"[" + name + "]", "a=6378245", "f=298.3", "Polynom=1", "TiePoints"};
  for (int k = 0; k < count; ++k) {
    const Extended n = startNorth + 500.0L * (count - 1 - k), e = 300000 + 300.0L * std::sin(k * 0.8L);
    lines.push_back(TiePointRow(n, e, n + 10 + 0.4L * std::sin(k * 1.1L), e - 5 + 0.3L * std::cos(k * 0.6L)));
  }
  return lines;
}

}  // namespace pelorin::testing
