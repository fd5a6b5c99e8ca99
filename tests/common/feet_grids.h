// The reference points of grids in feet (tests/data/reference/feet_grids.csv, made by
// tests/reference/make_feet_grids.sh from PROJ's cs2cs) and the checks of convert against them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/common/fixture_table.h"
#include "tests/common/result_lines.h"
#include "tests/common/run_cli.h"

namespace pelorin::testing {

inline long double Metres(const std::string& unit) {
  if (unit == "ft") return 0.3048L;
  if (unit == "usft") return 1200.0L / 3937.0L;
  return 1;
}

struct TFeetPoint {
  std::string lat, lon;
  long double east = 0, north = 0, eastMetres = 0, northMetres = 0;
};

inline std::map<std::string, std::vector<TFeetPoint>> FeetGridPoints() {
  const TFixtureTable t = ReadFixtureTable(std::string(PELORIN_TEST_DATA) + "/reference/feet_grids.csv");
  std::map<std::string, std::vector<TFeetPoint>> byCase;
  if (!t.ok) return byCase;
  for (size_t k = 0; k < t.cells.size(); ++k) {
    const auto& c = t.cells[k];
    const auto& v = t.rows[k];
    byCase[c[0]].push_back({c[1], c[2], v[3], v[4], v[5], v[6]});
  }
  return byCase;
}

// The geographic points to grid in `unit` on the row, at one and two threads: the grid numbers of
// cs2cs, converted from metres into the unit when it is not the system's own, to a millimetre.
inline void ExpectGridForward(const std::string& catalogue, const std::string& row,
                              const std::vector<TFeetPoint>& points, const std::string& unit,
                              const std::string& ownUnit) {
  std::string input;
  for (const auto& p : points) input += p.lat + " " + p.lon + " 0\n";
  for (const char* threads : {"1", "2"}) {
    SCOPED_TRACE(std::string("--to-units ") + unit + ", threads " + threads);
    const CliResult r =
        RunCli({"--catalogue", catalogue, "convert", "--no-names", "--threads", threads, "--from", row, "--from-angle",
                "deg", "--to", row, "--to-type", "grid", "--to-order", "en", "--to-units", unit},
               input);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = NumberLines(r.out);
    ASSERT_EQ(lines.size(), points.size()) << r.out;
    const long double k = Metres(unit);
    for (size_t i = 0; i < points.size(); ++i) {
      ASSERT_EQ(lines[i].size(), 3u) << r.out;
      const long double east = unit == ownUnit ? points[i].east : points[i].eastMetres / k;
      const long double north = unit == ownUnit ? points[i].north : points[i].northMetres / k;
      EXPECT_LT(std::fabs(lines[i][0] - east) * k, 0.001L)
          << points[i].lat << " " << points[i].lon << ": " << lines[i][0];
      EXPECT_LT(std::fabs(lines[i][1] - north) * k, 0.001L)
          << points[i].lat << " " << points[i].lon << ": " << lines[i][1];
    }
  }
}

// cs2cs's grid numbers in the system's unit and in metres, read back with --from-units: the
// geographic point, to a millimetre.
inline void ExpectGridInverse(const std::string& catalogue, const std::string& row,
                              const std::vector<TFeetPoint>& points, const std::string& ownUnit) {
  for (const std::string& unit : {ownUnit, std::string("m")}) {
    SCOPED_TRACE("--from-units " + unit);
    std::string input;
    char line[128];
    for (const auto& p : points) {
      const bool own = unit == ownUnit;
      std::snprintf(line, sizeof line, "%.6Lf %.6Lf 0\n", own ? p.east : p.eastMetres, own ? p.north : p.northMetres);
      input += line;
    }
    const CliResult r = RunCli({"--catalogue", catalogue, "convert", "--no-names", "--from", row, "--from-type", "grid",
                                "--from-order", "en", "--from-units", unit, "--to", row, "--to-angle", "dms"},
                               input);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto result = DmsLines(r.out);
    ASSERT_EQ(result.size(), points.size()) << r.out;
    for (size_t i = 0; i < points.size(); ++i) {
      const TLatLon expected{std::stold(points[i].lat), std::stold(points[i].lon), 0};
      EXPECT_LT(GroundDistance(result[i], expected), 0.001L) << points[i].lat << " " << points[i].lon;
    }
  }
}

}  // namespace pelorin::testing
