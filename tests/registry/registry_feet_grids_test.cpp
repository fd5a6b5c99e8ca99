// Sections that catalogue add writes for grids in feet (and for a metre cone whose units coefficient
// holds k0), through pelorin-cli as a user runs it: each grid number is converted once, from the
// row's unit into the unit the side names, and agrees with PROJ's cs2cs in the system's own unit
// and in metres (tests/data/reference/feet_grids.csv, made by tests/reference/make_feet_grids.sh).
// NAD83(HARN) / North Carolina (EPSG:3359) counts in international feet with its false origin
// given in US survey feet: a false easting taken in the wrong foot is 4 ft off.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/common/feet_grids.h"
#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"

namespace pelorin {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

using testing::ExpectGridForward;
using testing::ExpectGridInverse;

TEST(FeetGridSections, ConvertOnceBetweenTheRowsUnitAndTheSidesUnitAsCs2csDoes) {
  struct TSystem {
    const char* code;
    const char* unit;       // the unit the system's grid counts in
    const char* otherFoot;  // the other foot: converted from the row's unit too
    const char* gridUnitKey;
  };
  const TSystem systems[] = {
      {"2236", "usft", "ft", "GridUnit=usft"},  // transverse Mercator, its scale holding k0 / unit
      {"2227", "usft", "ft", "GridUnit=usft"},  // Lambert 2SP
      {"3359", "ft", "usft", "GridUnit=ft"},    // Lambert 2SP in feet, false origin in US survey feet
      {"2264", "usft", "ft", "GridUnit=usft"},  // the same cone in US survey feet
      {"2085", "m", "ft", "GridUnit=m"},        // Lambert 1SP in metres, k0 in the units coefficient
  };
  const auto byCase = testing::FeetGridPoints();
  ASSERT_FALSE(byCase.empty());
  for (const TSystem& s : systems) {
    SCOPED_TRACE(std::string("EPSG:") + s.code);
    ASSERT_TRUE(byCase.count(s.code));
    TempDir dir;
    const std::string catalogue = dir.File("Datums.ini");
    std::ofstream(catalogue, std::ios::binary) << ReadAll(std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini");
    const CliResult added = RunCli({"--catalogue", catalogue, "catalogue", "add", std::string("EPSG:") + s.code});
    ASSERT_EQ(added.exitCode, 0) << added.err;
    EXPECT_NE(added.out.find("\n" + std::string(s.gridUnitKey) + "\n"), std::string::npos) << added.out;
    const std::string row = added.out.substr(1, added.out.find("]\n") - 1);
    const auto& points = byCase.at(s.code);
    for (const std::string& unit : {std::string(s.unit), std::string("m"), std::string(s.otherFoot)})
      ExpectGridForward(catalogue, row, points, unit, s.unit);
    ExpectGridInverse(catalogue, row, points, s.unit);
  }
}

}  // namespace
}  // namespace pelorin
