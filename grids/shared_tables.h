// The process-wide tables of shared geoid models (20) and NTv2 grids (10): each model or grid file
// is loaded at most once per run, by name, and lent to every datum object that names it. The
// tables are emptied at start-up and their objects freed at exit (geoids first, then grids).
#pragma once

#include <memory>
#include <string>

#include "grids/geoid.h"
#include "grids/ntv2.h"
#include "units/records.h"

namespace pelorin {

inline constexpr int kSharedGeoidCapacity = 20;
inline constexpr int kSharedGridCapacity = 10;
inline constexpr const char* kGeoidsIniName = "Geoids.ini";

struct TGeoidPointer {
  std::string geoidName;          // the model name in upper case
  std::unique_ptr<TGeoid> Geoid;  // owned by the table; datum objects only borrow it
};
struct TGeoGridPointer {
  std::string gridName;  // the grid name in upper case
  std::unique_ptr<TGeoGrid> Grid;
};

// Start-up: both tables empty (anything left from an earlier start is freed).
void ClearSharedTables();
// Exit: frees the geoid models, then the grids.
void ReleaseSharedTables();

int SharedGeoidCount();
int SharedGridCount();
// Entries 0 … count - 1.
const TGeoidPointer& SharedGeoidEntry(int index);
const TGeoGridPointer& SharedGridEntry(int index);

// The shared model named V (letter case not significant), loading it from its Geoids.ini section
// on first use. nullptr when V is empty, when the table is full (silently), or when the model did
// not load (after the message "Geoid <V> not loaded", with ": <reason>" when a file was refused
// or the description names an unknown method, shown once per model and run).
TGeoid* ResolveSharedGeoid(const std::string& V);
// The shared grid file V of the program folder, loaded on first use; nullptr when V is empty, the
// table is full, or the grid did not load (after the message "Grid <path> not loaded", with ":
// <reason>" when a GeoTIFF file was refused, shown once per grid and run).
TGeoGrid* ResolveSharedGrid(const std::string& V);

// What the Geoids.ini section of model `name` (letter case not significant) in the program folder
// says of the model's heights: its Accuracy key in metres (below 0 when it states none) and its
// Source key (trimmed, into `source` when given). A conversion's path and a point's accuracy name
// them.
Extended GeoidStatedAccuracy(const std::string& name, std::string* source = nullptr);

// Configures a model from section `section` of the INI file and loads its grid file from `folder`
// (names in any letter case). False when FileName is missing, Interpolation is neither bilinear
// nor bicubic, or the grid did not load; `refusal` then says why, when the reason is known (an
// unknown method, a refused GTX or GeoTIFF file).
//
// Keys: FileName; Format SShort (the default), SINGLE, TXT, GTX or GeoTIFF (without Format, a
// .gtx file is GTX and a .tif or .tiff file GeoTIFF); Interpolation bilinear (the default) or
// bicubic; and for the headerless formats TitleSize, HUnits, ColCount, RowCount, LatBeg, LongBeg,
// LatStep, LongStep (GTX and GeoTIFF files give their own shape).
bool ConfigureGeoidFromIni(TGeoid& geoid, const std::string& iniPath, const std::string& section,
                           const std::string& folder);
bool ConfigureGeoidFromIni(TGeoid& geoid, const std::string& iniPath, const std::string& section,
                           const std::string& folder, TGridRefusal& refusal);

// folder/name, or the entry of the folder whose name matches without regard to letter case when
// the exact name is absent (files named on case-insensitive systems); folder/name if none matches.
std::string FindFileNoCase(const std::string& folder, const std::string& name);

}  // namespace pelorin
