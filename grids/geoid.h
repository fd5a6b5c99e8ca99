// Geoid models: a regular latitude-longitude grid of geoid undulations N (metres), interpolated
// bilinearly or bicubically; ellipsoidal height h and orthometric height H relate by h = H + N.
//
// Storage row 0 is the north edge and column 0 the west edge, whatever order the file used.
// Points are looked up as TLonLat in radians (UndulationAt). A regional grid is not periodic in
// longitude: outside it N is 0. A GeoTIFF model may hold finer sub-grids inside its grid: a point
// is interpolated in the finest grid that covers it. A cell with a missing node (the file's nodata)
// counts as outside the grid.
//
// Bicubic interpolation is the least-squares fit of a cubic polynomial in the two grid directions
// (ten terms) to the twelve nodes around the cell, the four of the cell weighted 2 and the eight
// beyond its sides weighted 1:
//
//          .  1  1  .
//          1  2  2  1        (the cell is the square of the four 2s)
//          1  2  2  1
//          .  1  1  .
//
// On a grid round the whole globe the stencil wraps in longitude and, on a grid whose first or
// last row lies on a pole, continues across the pole on the opposite meridian; in the cells that
// touch the pole the polynomial has no terms in longitude alone, so its value on the pole does
// not depend on the longitude. Where the stencil would leave a regional grid or meet a missing
// node, the cell is interpolated bilinearly.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "units/axes.h"
#include "units/records.h"
#include "grids/grid_description.h"
#include "grids/grid_refusal.h"
#include "grids/model_cursors.h"

namespace pelorin {

// Error codes of TGeoid.
enum : int {
  kGeoidOk = 0,
  kGeoidFileNotFound = 1,
  kGeoidNoColumns = 2,        // binary grid: fewer than 1 column
  kGeoidNoRows = 3,           // binary grid: fewer than 1 row
  kGeoidLatitudeStep = 4,     // binary: step not positive; point list: last latitude; header: lat step
  kGeoidLongitudeStep = 5,    // binary: step not positive; point list: last longitude; header: long step
  kGeoidCannotOpen = 6,       // binary grid: the file cannot be opened
  kGeoidWrongSize = 7,        // binary: file size; point list: number of lines
  kGeoidShortRow = 8,         // binary: a row shorter than expected
  kGeoidBadMethod = 9,        // the interpolation method is neither bilinear nor bicubic (InterpolationMode)
  kGeoidFirstLatitude = 10,   // point list: first line's latitude; header: first latitude
  kGeoidFirstLongitude = 11,  // point list: first line's longitude; header: first longitude
  kGeoidTextGrid = 12,        // text grid: field count, number, header, counts, row overrun, empty
  kGeoidRefused = 13,         // GTX or GeoTIFF file refused: LoadRefusal says why
};

// Kinds, storage, units and corners.
enum : int { gtOther = 0, gtEGM96 = 1, gtEGM08 = 2 };
// Storage: 16-bit integers, text grids, 32-bit floats (headerless: the model's description gives
// the shape), and the self-describing GTX and GeoTIFF grids (the file gives the shape).
enum : int { ghdShort = 1, ghdText = 2, ghdSingle = 3, ghdGtx = 4, ghdGeoTiff = 5 };
enum : int { gimBilinear = 0, gimBicubic = 1 };
enum : int { ghuCentimetres = 1, ghuMetres = 2 };
enum : int { gcNorthWest = 1, gcSouthWest = 2, gcNorthEast = 3, gcSouthEast = 4 };

inline constexpr const char* kEgm96FileName = "WW15MGH.DAC";

// The next line of a text grid; false after the last.
using TGeoidLineSource = std::function<bool(std::string& line)>;

class TGeoid {
 public:
  TGeoid();

  // 1 configures EGM96 (90°N, 0°E, 1440 × 721, 0.25° steps) and loads WW15MGH.DAC from the
  // program folder; 2 names EGM08 and clears the grid; anything else is kept as 0 and clears it.
  int GeoidType() const { return gType; }
  void SetGeoidType(int value);
  const std::string& GeoidName() const { return gName; }

  // Writing loads the grid (an empty path only clears). Success: FileName is the path. Failure:
  // FileName is empty and Error tells why.
  const std::string& FileName() const { return gfName; }
  void SetFileName(const std::string& path);
  bool ZIPPresent() const { return fZIP; }

  int TitleSize() const { return tSize; }
  void SetTitleSize(int v) { tSize = v; }
  int colCount() const { return gCol; }
  void SetcolCount(int v) {
    gCol = v;
    tableGeneration_ = NewTableGeneration();
  }
  int rowCount() const { return gRow; }
  void SetrowCount(int v) {
    gRow = v;
    tableGeneration_ = NewTableGeneration();
  }
  int DataSize() const { return dLength; }
  void SetDataSize(int v) { dLength = v; }
  int GeoidHUnits() const { return gHUnits; }
  void SetGeoidHUnits(int v) { gHUnits = v; }
  int GeoidHDataType() const { return gHdType; }
  void SetGeoidHDataType(int v) { gHdType = v; }
  // gimBilinear or gimBicubic: with any other the model answers no point.
  int InterpolationMode() const { return iMode; }
  void SetInterpolationMode(int v) {
    iMode = v;
    tableGeneration_ = NewTableGeneration();
  }
  int BeginCorner() const { return begCorner; }

  // Degrees; the setters keep the radian forms (and the step product) in step.
  Extended latitudeBegin() const { return latBeg; }
  void SetlatitudeBegin(Extended deg);
  Extended longitudeBegin() const { return longBeg; }
  void SetlongitudeBegin(Extended deg);
  Extended latitudeStep() const { return latStep; }
  void SetlatitudeStep(Extended deg);
  Extended longitudeStep() const { return longStep; }
  void SetlongitudeStep(Extended deg);
  // The stored grid's north and west edges in radians (after loading).
  Extended NorthEdgeRadians() const { return latBegR; }
  Extended WestEdgeRadians() const { return longBegR; }

  // The result of the last load (kGeoidOk after a load that succeeded), or kGeoidBadMethod
  // while InterpolationMode is neither bilinear nor bicubic.
  int Error() const { return gErr == kGeoidOk && iMode != gimBilinear && iMode != gimBicubic ? kGeoidBadMethod : gErr; }
  // Why a GTX or GeoTIFF file was refused (kGeoidRefused); nothing after any other load.
  const TGridRefusal& LoadRefusal() const { return refusal_; }

  // The undulation N (metres) at a point in radians, interpolated in the cell around it; false,
  // with N = 0, outside the grid, in a cell with a missing node, when the grid did not load or
  // with an unknown method. Reads the loaded table only, so any number of threads may ask at
  // once, each with its own cursor (the cell of its last point).
  bool UndulationAt(const TLonLat& p, TGeoidCursor& cursor, Extended& N) const;

  // The grids of the model: 1 + the nested sub-grids of a GeoTIFF file. Grid 0 is the one the
  // accessors above describe; its shape for the others.
  struct TGridShape {
    std::string name, parent;  // the GeoTIFF grid_name and parent_grid_name, when it has them
    int64_t rows = 0, cols = 0;
    Extended north = 0, west = 0, latStep = 0, lonStep = 0;  // degrees; the north-west node
  };
  int64_t GridCount() const { return 1 + static_cast<int64_t>(nested_.size()); }
  TGridShape GridShape(int64_t grid) const;
  // What a GTX or GeoTIFF file said of itself (storage empty for the other formats).
  const TGridFileDescription& FileDescription() const { return description_; }

  // Stored value of row r (0 = north) and column c (0 = west), metres; 0 outside.
  float Node(int r, int c) const;
  // The columns cover the whole 360 degrees (the last column one step short of the first one turn
  // on, or on it, as a grid from -180 to 180 has both), so the interpolation wraps in longitude.
  bool SpansFullCircle() const;

 private:
  void Load(const std::string& path);
  int LoadBinary(const std::string& path);
  int LoadText(const std::string& path);
  int LoadPointList(const std::string& first, const TGeoidLineSource& next);
  int LoadHeaderGrid(const std::string& first, const std::vector<std::string>& header, const TGeoidLineSource& next);
  int LoadGtx(const std::string& path);
  int LoadGeoTiff(const std::string& path);
  // The grid shape from a self-describing file (degrees), before its nodes are moved in.
  void TakeShape(int64_t rows, int64_t cols, Extended north, Extended west, Extended latStep, Extended lonStep);
  Extended TextValueMetres(Extended v) const;

  struct TNestedGrid {
    TGridShape shape;
    Extended latBegR = 0, longBegR = 0, latStepR = 0, longStepR = 0;
    std::vector<float> values;
  };

  int gType = gtEGM96;
  std::string gName;
  bool fZIP = false;
  int tSize = 0;
  int begCorner = gcNorthWest;
  int gCol = 0, gRow = 0;
  Extended latBeg = 0, longBeg = 0;
  Extended latBegR = 0, longBegR = 0;
  Extended latStep = 0, longStep = 0;
  Extended latStepR = 0, longStepR = 0;
  Extended mulSteps = 0;
  int gHUnits = ghuCentimetres;
  int gHdType = ghdShort;
  int dLength = 2;
  int iMode = 0;
  std::string gfName;
  int gErr = 0;
  std::vector<float> gPoints;                        // gRow × gCol, row-major
  uint64_t tableGeneration_ = NewTableGeneration();  // changes whenever gPoints or the grid's shape may change
  std::string gridName_, gridParent_;                // grid 0's names in a GeoTIFF file
  std::vector<TNestedGrid> nested_;                  // finer grids of a GeoTIFF file
  TGridRefusal refusal_;
  TGridFileDescription description_;
};

// Splits a geoid text line: trimmed of blanks and control characters, cut to 255 characters,
// fields at runs of spaces and tabs (every field is kept, however many).
std::vector<std::string> SplitGeoidTextLine(const std::string& line);

}  // namespace pelorin
