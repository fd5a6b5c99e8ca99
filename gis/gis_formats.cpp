// The formats offered by a file name's ending: text only, the same in a build without GDAL.
#include <algorithm>
#include <cctype>
#include <sstream>

#include "gis/gis_files.h"

namespace pelorin::gis {
namespace {

// The lambda takes unsigned char because std::tolower is defined only for EOF and values an
// unsigned char can hold. Bytes of a UTF-8 name above 127 would be negative where char is signed.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The size must exceed 4, so a bare "CSV:" with no file after it is not taken for a table name.
bool HasCsvPrefix(const std::string& path) { return path.size() > 4 && Lower(path.substr(0, 4)) == "csv:"; }

}  // namespace

const std::vector<TGisFormat>& GisFormats() {
  // CSV has no endings here, so FormatOfPath does not match "points.csv" by its ending; the format
  // is reached through the "CSV:" prefix or through the driver name.
  static const std::vector<TGisFormat> formats = {
      {"GPKG", "gpkg", "GeoPackage", false},
      {"ESRI Shapefile", "shp", "Shapefile", false},
      {"GeoJSON", "geojson json", "GeoJSON", false},
      {"FlatGeobuf", "fgb", "FlatGeobuf", false},
      {"KML", "kml", "KML", true},
      {"GPX", "gpx", "GPX", true},
      {"DXF", "dxf", "DXF", false},
      {"GML", "gml", "GML", false},
      {"CSV", "", "CSV", false},
  };
  return formats;
}

const TGisFormat* FormatOfPath(const std::string& path) {
  if (HasCsvPrefix(path)) return FormatOfDriver("CSV");
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder: "data.v2/points" has no ending and gives
  // nullptr.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return nullptr;
  const std::string ending = Lower(path.substr(dot + 1));
  if (ending.empty()) return nullptr;
  for (const TGisFormat& f : GisFormats()) {
    std::istringstream words(f.extensions);
    std::string word;
    while (words >> word)
      if (word == ending) return &f;
  }
  return nullptr;
}

const TGisFormat* FormatOfDriver(const std::string& driver) {
  for (const TGisFormat& f : GisFormats())
    if (Lower(driver) == Lower(f.driver)) return &f;
  return nullptr;
}

std::string FilePathOf(const std::string& path) { return HasCsvPrefix(path) ? path.substr(4) : path; }

// The code comes first, so a system whose epsg is filled is shown by it even when it also has a
// definition.
std::string TGisSystem::Text() const {
  if (!epsg.empty()) return "EPSG:" + epsg + (name.empty() ? "" : " (" + name + ")");
  if (!definition.empty()) return definition;
  return name.empty() ? std::string("unnamed system") : name;
}

}  // namespace pelorin::gis
