// Grid and geoid speed: loading a real NTv2 grid, forward and backward shifts, geoid interpolation.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "grids/geoid.h"
#include "grids/ntv2.h"
#include "grids/shared_tables.h"
#include "support/paths.h"

namespace {

using namespace pelorin;

// Both NTv2 benchmarks read this installed grid and are skipped with an error where it is absent.
const char* kChenyx = "/usr/share/proj/CHENYX06.gsb";

void BM_LoadNTv2Binary(benchmark::State& state) {
  if (!std::filesystem::exists(kChenyx)) return state.SkipWithError("proj-data missing");
  for (auto _ : state) {
    // A new object in each iteration, so its construction and destruction are timed along with the
    // load.
    TGeoGrid g;
    g.SetFileName(kChenyx);
    benchmark::DoNotOptimize(g.SubFileCount());
  }
}
BENCHMARK(BM_LoadNTv2Binary)->Unit(benchmark::kMillisecond);

void BM_NTv2Shift(benchmark::State& state) {
  if (!std::filesystem::exists(kChenyx)) return state.SkipWithError("proj-data missing");
  TGeoGrid g;
  g.SetFileName(kChenyx);
  const bool inverse = state.range(0) != 0;
  TGridCursor cursor;
  long double lon = 7.0L;
  for (auto _ : state) {
    // The longitude climbs from 7.0 in steps of 0.0001 degrees and, once past 10.5, restarts at
    // 6.0, so later sweeps cover about 45,000 points along one parallel.
    lon = lon > 10.5L ? 6.0L : lon + 0.0001L;
    const TLonLat in{DegToRad(lon), DegToRad(46.9L), 0};
    // Starts as the input because the backward shift delivers its result through this argument and
    // its return value is not looked at.
    TLonLat p = in;
    if (inverse) g.ShiftBackward(in, cursor, p);
    else p = g.ShiftForward(in, cursor);
    benchmark::DoNotOptimize(p);
  }
}
// Argument 0 times the forward shift, 1 the backward one.
BENCHMARK(BM_NTv2Shift)->Arg(0)->Arg(1);

// Argument: the interpolation method (0 bilinear, 1 bicubic).
void BM_Egm96Undulation(benchmark::State& state) {
  TGeoid g;
  // The benchmark program sits beside the shipped data.
  const std::string bin = ExecutableFolder();
  if (!ConfigureGeoidFromIni(g, bin + "/Geoids.ini", "EGM96", bin)) return state.SkipWithError("WW15MGH.DAC missing");
  g.SetInterpolationMode(static_cast<int>(state.range(0)));
  TGeoidCursor cursor;
  long double lat = -80;
  for (auto _ : state) {
    // Moves along one meridian: the first point is at -79.999, and a latitude past 80 goes back to
    // -80, so neighbouring lookups lie 0.001 degrees apart except at that jump.
    lat = lat > 80 ? -80 : lat + 0.001L;
    Extended n = 0;
    g.UndulationAt({DegToRad(123.456L), DegToRad(lat), 0}, cursor, n);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_Egm96Undulation)->Arg(0)->Arg(1);

}  // namespace
