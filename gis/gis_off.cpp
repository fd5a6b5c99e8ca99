// The GIS functions of a build without GDAL (PELORIN_GDAL=OFF): each says so.
#include "gis/gis_files.h"
#include "support/languages.h"

namespace pelorin::gis {

// Gives fixed answers in place of the GDAL code: InspectGisSource and ConvertGisFile hand back
// GisNotBuiltText as their message, while the system queries return an empty TGisSystem, an empty
// clash text or false.
bool GisBuilt() { return false; }

std::string GisNotBuiltText() {
  return TranslateText(
      "this build reads and writes no GIS files (built with PELORIN_GDAL=OFF)~эта сборка не читает и не пишет файлы "
      "ГИС (PELORIN_GDAL=OFF)~~ця збірка не читає і не пише файли ГІС (PELORIN_GDAL=OFF)");
}

bool WritableDriver(const std::string&, std::string& driver) {
  driver.clear();
  return false;
}

TGisOpenResult InspectGisSource(const std::string&, const std::string&, const std::string&, TGisSourceInfo& info,
                                std::string& message) {
  info = {};
  message = GisNotBuiltText();
  return TGisOpenResult::NotBuilt;
}

TGisSystem ResultSystem(const std::string&, uint8_t, const std::string&) { return {}; }

std::string SystemClash(const TGisSystem&, const TGisSystem&) { return {}; }

bool IsGeographicWgs84(const TGisSystem&) { return false; }

TGisRunResult ConvertGisFile(TPointTranslator&, const TGisRunOptions&) {
  TGisRunResult result;
  // With sourceRead false, GisRunReport takes its cannot-read branch and prints the failure text
  // set below, with no feature counts for a run that did not happen.
  result.counts.sourceRead = false;
  result.counts.resultWritten = false;
  result.failure = GisNotBuiltText();
  return result;
}

}  // namespace pelorin::gis
