// Catalogue rows on the EGM96 geoid model and the BETA2007 grid, for the tests that run points
// through them (with Geoids.ini, WW15MGH.DAC and BETA2007.gsb copied into the test's folder).
#pragma once

#include <string>
#include <vector>

namespace pelorin::testing {

// WGS 84 plain and on EGM96 heights, UTM on WGS 84 (zone left to the run), UTM through BETA2007
// read backward and DHDN through BETA2007; then the test's own rows.
inline std::vector<std::string> ModelCatalogueRows(const std::vector<std::string>& more) {
  std::vector<std::string> rows = {"[WGS 84]",
                                   "a=6378137",
                                   "f=298.257223563",
                                   "[WGS 84 EGM96]",
                                   "a=6378137",
                                   "f=298.257223563",
                                   "Geoid=EGM96",
                                   "[UTM]",
                                   "a=6378137",
                                   "f=298.257223563",
                                   "Scale=0.9996",
                                   "PrimeMeridian=-180",
                                   "AddZone=0",
                                   "[UTM reverse BETA2007]",
                                   "a=6378137",
                                   "f=298.257223563",
                                   "Scale=0.9996",
                                   "PrimeMeridian=-180",
                                   "AddZone=0",
                                   "GridName=BETA2007.gsb",
                                   "GridReverse=yes",
                                   "[DHDN BETA2007]",
                                   "a=6377397.155",
                                   "f=299.1528128",
                                   "GridName=BETA2007.gsb"};
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

}  // namespace pelorin::testing
