// The accuracy fields of proj-data's NTv2 grids at points, read independently of Pelorin
// (tests/reference/make_ntv2_accuracies.py: GDAL's bands 3 and 4 of each grid, the same node values
// as gdallocationinfo gives, interpolated bilinearly in Python), and the point's horizontal accuracy
// in metres on the ellipsoid the grid names for its source system.
#pragma once

namespace pelorin::testing {

struct TAccuracyCase {
  const char* grid;
  double lat, lon;          // degrees
  double latAcc, lonAcc;    // arc-seconds
  double horizontalMetres;  // used by the conversion tests
};

inline const TAccuracyCase kAccuracyCases[] = {
    {"ntf_r93.gsb", 48.85, 2.35, 0.001618999988, 0.002452500048, 0.070719492},
    {"ntf_r93.gsb", 43.123456, 5.987654, 0.001619999995, 0.002211938319, 0.070706980},
    {"ntf_r93.gsb", 46.5, 2.25, 0.001618999988, 0.002344999928, 0.070707805},
    {"ntf_r93.gsb", 50.9999, 9.0001, 0.064719998352, 0.102566782176, 2.828499557},
    {"ntf_r93.gsb", 42.0, -1.37, 0.064822003245, 0.086902998388, 2.828454693},
    {"nzgd2kgrid0005.gsb", -41.29, 174.78, 0.000723619994, 0.000963340010, 0.031636304},
    {"nzgd2kgrid0005.gsb", -36.848461, 174.763336, 0.001234144717, 0.001542439335, 0.053924048},
    {"nzgd2kgrid0005.gsb", -45.87, 170.5, 0.000782200025, 0.001123399963, 0.034210922},
    {"nzgd2kgrid0005.gsb", -40.0, 176.0, 0.001994000049, 0.002604000038, 0.087167818},
};

}  // namespace pelorin::testing
