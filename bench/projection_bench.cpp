// Cost per point of the projections, the geocentric conversion and a Helmert shift.
#include <benchmark/benchmark.h>

#include "geodesy/datum.h"

namespace {

using namespace pelorin;

// Each benchmark prepares one datum through SetUpDatum, then times a single call on it while
// nudging the point, so successive passes get different input. Forward and Inverse take the
// projection from their argument; BackHelmert fixes it.
struct TReferences {
  TReferences() { CreateReferenceDatums(); }
};

void SetUpDatum(TEllipsoid& d, int32_t projection) {
  // A function-local static, so the reference datums are created on the first call and not again
  // for later benchmarks.
  static TReferences references;
  TEllipsoidParams r = BuiltInKrassovskyRow();
  r.projection = projection;
  r.SP1 = 49;
  r.SP2 = 44;
  r.PP = projection == prStereographicEllipsoid ? 52 : 0;
  r.CM = 27;
  const Extended v[7] = {23.57L, -140.95L, -79.8L, 0.1L, -0.35L, -0.79L, -0.22L};
  r.HC = HelmertFromFileUnits(v);
  d.SetFromRow(r, 1);
}

void Forward(benchmark::State& state) {
  TEllipsoid d;
  SetUpDatum(d, static_cast<int32_t>(state.range(0)));
  TLonLat p{DegToRad(28.25L), DegToRad(50.5L), 0};
  for (auto _ : state) {
    benchmark::DoNotOptimize(d.GeodesiaToGauss(p, 0));
    // 1e-9 radian is about 4 mm eastward at latitude 50.5.
    p.Lon += 1e-9L;
  }
}
BENCHMARK(Forward)->Arg(prTransverseMercator)->Arg(prLambertEllipsoid)->Arg(prStereographicEllipsoid);

void Inverse(benchmark::State& state) {
  TEllipsoid d;
  SetUpDatum(d, static_cast<int32_t>(state.range(0)));
  // Projected once before the loop, so the loop times the inverse alone.
  TNorthEast g = d.GeodesiaToGauss({DegToRad(28.25L), DegToRad(50.5L), 0}, 5);
  for (auto _ : state) {
    benchmark::DoNotOptimize(d.GaussToGeodesia(g, 5));
    g.North += 1e-6L;
  }
}
BENCHMARK(Inverse)->Arg(prTransverseMercator)->Arg(prLambertEllipsoid)->Arg(prStereographicEllipsoid);

void BackHelmert(benchmark::State& state) {
  TEllipsoid d;
  SetUpDatum(d, prTransverseMercator);
  TLonLat p{DegToRad(28.25L), DegToRad(50.5L), 150};
  for (auto _ : state) {
    benchmark::DoNotOptimize(d.ApplyBackHelmert(p));
    p.H += 1e-6L;
  }
}
BENCHMARK(BackHelmert);

}  // namespace
