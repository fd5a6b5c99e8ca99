// The GeoJSON and GPX readers of convert's GIS runs: any bytes as a .geojson or .gpx file (the first
// byte chooses), inspected and converted into a GeoJSON result. A source that opens gives a result
// that holds every feature the run counted, and a run never writes over its source.
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "gis/gis_files.h"
#include "translation/point_translator.h"

using namespace pelorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::UseBuiltInCatalogueOnce();
  fuzz::InputBytes in(data, size);
  const bool gpx = in.Byte() & 1;
  const std::string source = fuzz::ScratchFolder() + (gpx ? "/source.gpx" : "/source.geojson");
  const std::string result = fuzz::ScratchFolder() + "/result.geojson";
  std::remove(result.c_str());
  {
    std::ofstream f(source, std::ios::binary | std::ios::trunc);
    f << in.Rest();
  }
  gis::TGisSourceInfo info;
  std::string message;
  if (gis::InspectGisSource(source, "", "", info, message) != gis::TGisOpenResult::Opened) return 0;
  if (info.layer < 0 || info.layer >= static_cast<int>(info.layers.size())) std::abort();
  TPointTranslator translator;
  translator.spParams.SetDatumNumber(2);
  translator.dpParams.SetDatumNumber(2);
  gis::TGisRunOptions options;
  options.source = source;
  options.layer = info.layers[static_cast<size_t>(info.layer)].name;
  options.result = result;
  options.driver = "GeoJSON";
  options.threads = 2;
  options.blockFeatures = 7;
  const gis::TGisRunResult run = gis::ConvertGisFile(translator, options);
  if (!run.counts.resultWritten) return 0;
  gis::TGisSourceInfo written;
  if (gis::InspectGisSource(result, "", "", written, message) == gis::TGisOpenResult::Opened) {
    const int64_t features = written.layers[static_cast<size_t>(written.layer)].features;
    if (features >= 0 && features != run.counts.converted + run.counts.Failed()) std::abort();
  } else if (run.counts.converted > 0) {
    std::abort();  // converted points are in a result that opens
  }
  return 0;
}
