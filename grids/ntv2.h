// NTv2 shift grids in memory: reading the five file variants and PROJ's GeoTIFF shift grids,
// picking the sub-grid for a point, bilinear interpolation of the latitude and longitude shifts,
// and writing the grid again.
//
// Units: everything in the records is arc-seconds once loaded, whatever GS_TYPE the file used.
// Longitude convention: GeoGridFormat 2 (".gsb", ".gsa", the NTv2 standard) holds limits and
// longitude shifts positive west; GeoGridFormat 1 (".gsu", ".gzu", ".gst", and ".tif", ".tiff"
// whatever their positive_value) positive east. Points handed in and out are always positive east.
// A GeoTIFF grid's images become the sub-grids, in the file's order, named by their grid_name and
// parent_grid_name; a node the file marks missing (its nodata) is NaN, and a point in a cell with
// such a node counts as outside the grid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "units/axes.h"
#include "units/records.h"
#include "grids/grid_description.h"
#include "grids/grid_refusal.h"
#include "grids/model_cursors.h"

namespace pelorin {

// Short texts: keywords and text values occupy exactly 8 bytes in files, padded with blanks.
using TKeyString = std::string;
using TValString = std::string;

struct TORec {
  int64_t Num_ORec = 0;
  int64_t Num_SRec = 0;
  int64_t Num_File = 0;
  TKeyString GS_TYPE;
  TValString Version, System_F, System_T;
  double Major_F = 0, Minor_F = 0, Major_T = 0, Minor_T = 0;
};

struct TSRec {
  TValString Sub_Name, Parent, Created, Updated;
  double S_Lat = 0, N_Lat = 0, E_Long = 0, W_Long = 0, Lat_Inc = 0, Long_Inc = 0;
  int64_t GS_Count = 0;
};

struct TNTV2SVal {
  float Lat_S = 0, Long_S = 0;
};
struct TNTV2AVal {
  float Lat_A = 0, Long_A = 0;
};

struct TNTSubFile {
  TSRec SRec;
  std::vector<TNTV2SVal> SVals;  // GS_Count entries: node k in row k div c, column k mod c
  std::vector<TNTV2AVal> AVals;
};

struct TNTV2Grid {
  TORec ORec;
  std::vector<TNTSubFile> SubFiles;
};

enum : int { ggfEastPositive = 1, ggfWestPositive = 2 };
enum : int { ggtBinary = 1, ggtASCII = 2, ggtGeoTiff = 3 };

// Result codes of loading.
enum : int {
  kGridLoaded = 0,
  kGridBadExtension = 1,  // not .gsb .gsu .gzu .gsa .gst .tif .tiff (an empty path included)
  kGridRefused = 2,       // a GeoTIFF (or GTX) file refused: LoadRefusal says why
  kGridBadContent = 3,    // keyword, record count, unit, field count, count value, number
  kGridCannotRead = 4,    // the file cannot be opened or read
  kGridTruncated = 5,     // a binary file ends inside the record being read
};
// Result codes of writing.
enum : int {
  kGridSaved = 0,
  kGridSaveEmptyName = 6,
  kGridSaveWriteFailed = 7,
  kGridSaveBadExtension = 8,
  kGridSaveCreateFailed = 9,
};
// One line naming a load or save result code, for messages and the command line.
std::string GridLoadResultText(int code);
std::string GridSaveResultText(int code);

// The declared capacity of the sub-grid table and of a sub-grid's node arrays when a caller builds
// a grid with CreateSubFiles / CreateSubFile (files are bounded by their own size instead).
inline constexpr int64_t kNTv2Capacity = 1000000;

// What one lookup found. Points: X longitude, Y latitude, radians.
struct TGridShift {
  int64_t subFile = 0;  // 1-based sub-grid used; 0 outside every sub-grid (both points unchanged)
  T2D shifts;           // latitude (X), longitude (Y) shift in arc-seconds; (0, 0) outside
  T2D forward;          // the point shifted from the source datum to the target datum
  T2D backward;         // the point moved back by the same shifts (the backward shift's first guess)
};

// The backward shift looks for the source point whose forward shift is the given point: from the
// point moved back by the shifts found there, each step moves the guess by what the guess's own
// forward shift misses, until that correction is at most kBackwardShiftTolerance radians (about
// 6 micrometres on the ground; longitude and latitude taken together) or kBackwardShiftSteps
// corrections have been made.
inline constexpr Extended kBackwardShiftTolerance = 1e-12L;
inline constexpr int kBackwardShiftSteps = 10;

// How a backward shift ended.
enum class TBackwardShift : uint8_t {
  kShifted,       // the source point was found
  kOutside,       // the point, or its first guess, lies outside every sub-grid: returned unchanged
  kNotConverged,  // the corrections did not settle within kBackwardShiftSteps, or a later guess
                  // left every sub-grid: no source point (the caller refuses the point)
};

class TGeoGrid {
 public:
  TGeoGrid();

  int GeoGridFormat() const { return ggFormat; }
  void SetGeoGridFormat(int value) {
    ggFormat = value;
    tableGeneration_ = NewTableGeneration();
  }
  int GeoGridType() const { return ggType; }
  const TORec& GridParams() const { return gGrid.ORec; }
  void SetGridParams(const TORec& value) { gGrid.ORec = value; }
  const TNTV2Grid& Grid() const { return gGrid; }

  // Writing loads the file (the variant by its extension, any letter case). On success FileName
  // is the path; on failure it is empty, the grid is empty and LoadResult tells why.
  const std::string& FileName() const { return ggfName; }
  void SetFileName(const std::string& path);
  int LoadResult() const { return ggErr; }
  // Why the file was refused (kGridRefused); nothing after any other result.
  const TGridRefusal& LoadRefusal() const { return refusal_; }
  // What a GeoTIFF file said of itself (storage empty for the NTv2 variants).
  const TGridFileDescription& FileDescription() const { return description_; }

  // Builds a grid for the writers: a zeroed table of GridParams().Num_File sub-grids (nothing
  // when that count is outside 0 … kNTv2Capacity), then each sub-grid's header and zeroed arrays.
  void CreateSubFiles();
  // 1 <= sInd <= number of sub-grids and 0 <= GS_Count <= kNTv2Capacity, else nothing happens.
  void CreateSubFile(int64_t sInd, const TSRec& SRec);
  // Sub-grid sInd (1-based); nullptr outside 1 … number of sub-grids.
  TNTSubFile* getSubFile(int64_t sInd);
  int64_t SubFileCount() const { return static_cast<int64_t>(gGrid.SubFiles.size()); }
  // Frees every sub-grid, zeroes the records and empties FileName.
  void ClearGrid();

  // Lookups on radian points, longitude positive east, the height passed through. They read the
  // loaded grid only: any number of threads may call them at once, each with its own cursor.
  // After a lookup cursor.subFile is the sub-grid of its last step (0: outside every sub-grid).
  //
  // Forward: from the grid's source datum to its target datum, in the densest sub-grid that
  // covers the point; a point outside every sub-grid comes back as it was (through arc-seconds
  // and back, so to its last bit or two).
  TLonLat ShiftForward(const TLonLat& LBH, TGridCursor& cursor) const;
  // Backward: the source point whose forward shift is LBH, iterated as kBackwardShiftTolerance
  // says. `source` is that point for kShifted and LBH itself otherwise; kOutside leaves
  // cursor.subFile 0.
  TBackwardShift ShiftBackward(const TLonLat& LBH, TGridCursor& cursor, TLonLat& source) const;

  // The same lookups on a point given in arc-seconds (latitude, longitude positive east), the
  // grid's own unit: a point given in degrees on a sub-grid's limit stays exactly on it, where
  // the way through radians may put it a last bit outside. Result points: X longitude, Y
  // latitude, radians. ShiftAt gives the shifts and the point moved by them either way;
  // ShiftBackwardAt is ShiftBackward (the one iteration both share), `source` for kShifted the
  // source point and otherwise the given point.
  TGridShift ShiftAt(Extended latSec, Extended lonSec, TGridCursor& cursor) const;
  TBackwardShift ShiftBackwardAt(Extended latSec, Extended lonSec, TGridCursor& cursor, T2D& source) const;

  // The accuracy the grid states for its shift at a point given in arc-seconds (latitude,
  // longitude positive east): its latitude and longitude accuracy fields (X latitude, Y longitude,
  // arc-seconds, as the shifts) interpolated bilinearly in the sub-grid the shift uses, as the
  // shifts are. False when the point lies outside every sub-grid or the sub-grid states none: its
  // accuracy fields are all zero (as BETA2007's are), or a node of the point's cell holds a value
  // below 0 or no number. Any number of threads may call it at once, each with its own cursor.
  bool AccuracyAt(Extended latSec, Extended lonSec, TGridCursor& cursor, T2D& accuracy) const;
  // Whether a sub-grid of the loaded grid states accuracies (a field other than zero).
  bool StatesAccuracy() const;
  // Notes which sub-grids state accuracies; loading a file does it, a grid built by hand
  // (CreateSubFiles, getSubFile) calls it once its nodes are in.
  void NoteStatedAccuracies();

  // Degrees of node pInd (1-based) of the first sub-grid of an east-positive grid: X latitude,
  // Y longitude; (0, 0) outside 1 … GS_Count.
  T2D getBLEdge(int64_t pInd) const;

  // ".gst" east-positive or ".gsa" west-positive text: 0 written (FileName := gfName), 6 empty
  // name, 8 other extension, 7 the file could not be written.
  int SaveToASCII(const std::string& gfName);
  // ".gsu" east-positive or ".gsb" west-positive binary: 0 written (FileName unchanged), 6 empty
  // name, 8 other extension, 9 the file could not be created, 7 a write failed.
  int SaveToBinary(const std::string& gfName);

 private:
  int Load(const std::string& path);
  // The densest covering sub-grid (1-based, 0: none) with its rows and columns in the cursor.
  void SelectSubFile(Extended latSec, Extended lonSec, TGridCursor& cursor) const;
  // The backward iteration from the point (latSec, lonSec), whose radian form `target` (X
  // longitude, Y latitude) the forward shift of the source point must meet.
  TBackwardShift Backward(Extended latSec, Extended lonSec, const T2D& target, TGridCursor& cursor, T2D& source) const;

  int ggFormat = ggfEastPositive;
  int ggType = 0;
  TNTV2Grid gGrid;
  std::string ggfName;
  int ggErr = 0;
  TGridRefusal refusal_;
  TGridFileDescription description_;
  std::vector<uint8_t> accuracyStated_;              // per sub-grid: 1 when its accuracy fields are not all zero
  uint64_t tableGeneration_ = NewTableGeneration();  // changes whenever the sub-grids or the format may change
};

}  // namespace pelorin
