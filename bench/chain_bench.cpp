// Per-point cost of the conversion chain: Gauss-Krüger zone 5 on Krassovsky with a Helmert set
// to UTM zone 35 on WGS 84, through the point text as a file run does it.
#include <benchmark/benchmark.h>

#include <string>

#include "geodesy/catalogue.h"
#include "translation/point_translator.h"
#include "translation/prepared_conversion.h"

namespace pelorin {
namespace {

void SetUpCatalogue() {
  LoadDatumCatalogueFromLines({"[SK-42]", "a=6378245", "f=298.3", "Helmert=25 -141 -78.5 0 -0.35 -0.736 0", "[UTM]",
                               "a=6378137", "f=298.257223563", "Scale=0.9996", "PrimeMeridian=-180", "AddZone=0"});
}

void SideUp(TPointTranslator& t) {
  TGeoPointParams& source = t.Side(sideSource);
  source.SetDatumNumber(1);
  source.SetCoordType(ctGrid);
  source.SetCoordOrder(coNorthEast);
  source.SetXYUnits(luMetre);
  source.SetZUnits(luMetre);
  TGeoPointParams& dest = t.Side(sideDest);
  dest.SetDatumNumber(2);
  dest.SetCoordType(ctGrid);
  dest.SetCoordOrder(coNorthEast);
  dest.SetXYUnits(luMetre);
  dest.SetZUnits(luMetre);
  dest.SetZone(35);
}

void BM_PointTextThroughChain(benchmark::State& state) {
  SetUpCatalogue();
  TPointTranslator t;
  SideUp(t);
  const std::string line = "P1 5540944.468 5500000.000 100.000";
  for (auto _ : state) {
    benchmark::DoNotOptimize(t.SetSourcePointText(line).text.data());
  }
}
BENCHMARK(BM_PointTextThroughChain);

void BM_PointRecordThroughChain(benchmark::State& state) {
  SetUpCatalogue();
  TPointTranslator t;
  SideUp(t);
  TGeoPoint p;
  p.Name = "P1";
  p.P3 = {5540944.468L, 5500000.0L, 100};
  for (auto _ : state) {
    benchmark::DoNotOptimize(t.SetSourcePoint(p).dest.X);
  }
}
BENCHMARK(BM_PointRecordThroughChain);

}  // namespace
}  // namespace pelorin
