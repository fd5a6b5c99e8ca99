// convert between GIS files (GeoPackage, Shapefile, GeoJSON, ...): the options, the choice of the
// source row from the layer's system, the result's system, the run and its report.
#pragma once

#include <string>

#include "app/cli/cli.h"
#include "translation/point_translator.h"

namespace pelorin::cli {

// The GIS options of convert, taken from the arguments before the others.
struct TGisOptions {
  std::string layer, heightField, format;
  bool layerGiven = false, heightFieldGiven = false, formatGiven = false, skipBad = false;
  // What the side options said explicitly (seen before they are taken).
  bool fromGiven = false, fromTypeGiven = false, fromZoneGiven = false;
  bool Any() const { return layerGiven || heightFieldGiven || formatGiven || skipBad; }
};
TGisOptions TakeGisOptions(Args& args);

// Whether a convert of INPUT into OUTPUT with these options is a GIS run.
bool IsGisRun(const TGisOptions& options, const std::string& input, const std::string& output);

// The GIS run on sides the side options have set; the exit status.
int RunGisConvert(TPointTranslator& translator, const TGisOptions& options, const std::string& input,
                  const std::string& output, int threads);

// The help lines of the GIS options.
extern const char* const kGisConvertHelp;

}  // namespace pelorin::cli
