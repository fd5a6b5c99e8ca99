// Grid and geoid commands: describe any grid or geoid model, apply and convert shift grids (NTv2
// and GeoTIFF); geoid undulations by model name.
#include <charconv>
#include <cstdio>

#include "app/cli/cli.h"
#include "units/records.h"
#include "grids/geoid.h"
#include "grids/geotiff_grid.h"
#include "grids/ntv2.h"
#include "grids/ntv2_fields.h"
#include "grids/shared_tables.h"
#include "support/number_format.h"
#include "support/paths.h"
#include "support/strings.h"
#include "support/text_file.h"
#include "services/run_report.h"

namespace pelorin::cli {
namespace {

// Eleven decimals of a degree are about a micrometre on the ground (1 degree of latitude is
// roughly 111 km), so printing adds no error that matters to a shifted point.
constexpr int kDegreeDecimals = 11;
// Four decimals of a metre: undulations are printed to a tenth of a millimetre.
constexpr int kMetreDecimals = 4;

void Line(const char* key, const std::string& value) { std::printf("%s %s\n", key, value.c_str()); }
// The shortest text that reads back to the same 64-bit value (the records hold doubles).
std::string Real(double v) {
  // The shortest form of a double needs far fewer than 64 characters, so the error code of
  // to_chars is not looked at. 0.1 comes out as "0.1", not as a row of seventeen digits.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
// A header field as printed: counts in full, texts without their padding, reals as Real.
struct FieldText {
  // The type of the record's field picks the overload. A field of plain int would be ambiguous
  // between int64_t and double and would not compile, so counts have to be held as int64_t.
  std::string operator()(int64_t v) const { return std::to_string(v); }
  std::string operator()(const std::string& v) const { return Trim(v); }
  std::string operator()(double v) const { return Real(v); }
};
// Taking the table by reference to an array of kRecordsPerHeader entries makes a table of another
// length a compile error. The lambda is generic because the fields of one record differ in type;
// FieldText turns each into text.
template <class Rec>
void PrintFields(const ntv2::Field<Rec> (&fields)[ntv2::kRecordsPerHeader], const Rec& r) {
  ntv2::ForEachField(fields, r, [](const auto& field, const auto& v) { Line(field.keyword, FieldText{}(v)); });
}

// "code N text", and the reason when the file was refused.
std::string LoadFailureText(int code, const TGridRefusal& refusal) {
  std::string text = "code " + GridLoadResultText(code);
  if (refusal.Refused()) text += ": " + RefusalText(refusal);
  return text;
}

// A failed load shows as an empty FileName after SetFileName, so the name is tested here. For the
// same reason the message prints the path it was given and not the grid's own name.
bool LoadGrid(TGeoGrid& grid, const std::string& path) {
  grid.SetFileName(path);
  if (!grid.FileName().empty()) return true;
  std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(),
               LoadFailureText(grid.LoadResult(), grid.LoadRefusal()).c_str());
  return false;
}

// The default case takes in the binary type and whatever else is not listed, so a storage type
// added later is reported as binary until it gets its own case.
const char* StorageText(const TGeoGrid& grid) {
  switch (grid.GeoGridType()) {
    case ggtASCII: return "2 ascii";
    case ggtGeoTiff: return "3 geotiff";
    default: return "1 binary";
  }
}

// How a GeoTIFF or GTX image is stored.
void PrintImage(const TGridImageDescription& d) {
  Line("SAMPLE_TYPE", d.sampleType);
  Line("COMPRESSION", d.compression);
  Line("BLOCKS", d.blocks);
  Line("PLANES", d.planes);
  Line("PIXEL_IS", d.pixelIs);
  // An empty text would leave the key without a value, and the output is one KEY value a line.
  Line("NODATA", d.nodata.empty() ? "none" : d.nodata);
  Line("SCALE", d.scale);
  Line("OFFSET", d.offset);
}

void PrintOverview(const TGeoGrid& grid) {
  Line("FILE", grid.FileName());
  Line("FORMAT", grid.GeoGridFormat() == ggfWestPositive ? "2 west-positive" : "1 east-positive");
  Line("STORAGE", StorageText(grid));
  Line("INTERPOLATION", "bilinear");
  const TGridFileDescription& d = grid.FileDescription();
  // A description with an empty storage text was not filled in; the keys inside are then left out
  // instead of being printed blank. GeoidUnitsText uses the same test.
  if (!d.storage.empty()) {
    Line("TYPE", d.type);
    Line("UNITS", d.unit);
    Line("LONGITUDE_OFFSETS", "positive " + d.positive + " in the file");
    if (!d.recommendedInterpolation.empty()) Line("RECOMMENDED_INTERPOLATION", d.recommendedInterpolation);
  }
  PrintFields(ntv2::kOverviewFields, grid.GridParams());
}

// Limits and spacing are printed in arc-seconds, in the file's longitude convention (east-positive
// for a GeoTIFF grid, as it is held).
void PrintSubFile(int64_t index, const TSRec& s, const TGridFileDescription& d) {
  Line("SUB_FILE", std::to_string(index));
  PrintFields(ntv2::kSubFileFields, s);
  // Sub-files are numbered from 1 but images from 0, so sub-file 1 takes images[0]. The range
  // check also covers grids that have no image descriptions, for which nothing more is printed.
  if (index >= 1 && index <= static_cast<int64_t>(d.images.size()))
    PrintImage(d.images[static_cast<size_t>(index - 1)]);
}

int DescribeShiftGrid(const std::string& path) {
  TGeoGrid grid;
  if (!LoadGrid(grid, path)) return kExitFailure;
  PrintOverview(grid);
  for (int64_t k = 1; k <= grid.SubFileCount(); ++k) PrintSubFile(k, grid.getSubFile(k)->SRec, grid.FileDescription());
  return kExitOk;
}

// ZIPPresent matters for text storage alone. The default case is the 16-bit binary, where the
// model decides the byte order: EGM96 is big-endian, the others little-endian.
std::string GeoidStorageText(const TGeoid& g) {
  switch (g.GeoidHDataType()) {
    case ghdGtx: return "gtx";
    case ghdGeoTiff: return "geotiff";
    case ghdText: return g.ZIPPresent() ? "zip text" : "text";
    case ghdSingle: return "32-bit binary, little-endian floats";
    default: return g.GeoidType() == gtEGM96 ? "16-bit binary, big-endian" : "16-bit binary, little-endian";
  }
}

// The order of the tests counts: the unit stated by the file's own description wins, then 32-bit
// floats are metres, then text follows the GeoidHUnits setting. What is left, 16-bit binary
// included, is in centimetres.
std::string GeoidUnitsText(const TGeoid& g) {
  const TGridFileDescription& d = g.FileDescription();
  if (!d.storage.empty()) return d.unit;
  if (g.GeoidHDataType() == ghdSingle) return "metre";
  if (g.GeoidHDataType() == ghdText && g.GeoidHUnits() == ghuMetres) return "metre";
  return "centimetre";
}

std::string Degrees(Extended v) { return Real(static_cast<double>(v)); }

// Shared by the two ways of naming a geoid: a file on its own passes an empty model, and the MODEL
// line is then left out.
void DescribeGeoid(const TGeoid& g, const std::string& model) {
  Line("FILE", g.FileName());
  if (!model.empty()) Line("MODEL", model);
  Line("KIND", "geoid");
  Line("STORAGE", GeoidStorageText(g));
  const TGridFileDescription& d = g.FileDescription();
  if (!d.type.empty()) Line("TYPE", d.type);
  Line("UNITS", GeoidUnitsText(g));
  Line("INTERPOLATION", g.InterpolationMode() == gimBicubic ? "bicubic" : "bilinear");
  if (!d.recommendedInterpolation.empty()) Line("RECOMMENDED_INTERPOLATION", d.recommendedInterpolation);
  Line("WRAPS", g.SpansFullCircle() ? "yes" : "no");
  Line("GRIDS", std::to_string(g.GridCount()));
  for (int64_t k = 0; k < g.GridCount(); ++k) {
    // GridShape counts from 0 while the printed number counts from 1, so k is raised by one for
    // GRID only.
    const TGeoid::TGridShape s = g.GridShape(k);
    Line("GRID", std::to_string(k + 1));
    if (!s.name.empty()) Line("NAME", s.name);
    if (!s.parent.empty()) Line("PARENT", s.parent);
    Line("ROWS", std::to_string(s.rows));
    Line("COLUMNS", std::to_string(s.cols));
    Line("NORTH", Degrees(s.north));
    // Rows are nodes, so there is one step fewer than rows: 721 rows from 90 at 0.25 degree end at
    // 90 - 720 * 0.25 = -90.
    Line("SOUTH", Degrees(s.north - (s.rows - 1) * s.latStep));
    Line("WEST", Degrees(s.west));
    // The same count for columns, and the result is not brought into a range: 1440 columns from 0
    // at 0.25 degree give EAST 359.75, which keeps EAST greater than WEST.
    Line("EAST", Degrees(s.west + (s.cols - 1) * s.lonStep));
    Line("LAT_STEP", Degrees(s.latStep));
    Line("LONG_STEP", Degrees(s.lonStep));
    if (k < static_cast<int64_t>(d.images.size())) PrintImage(d.images[static_cast<size_t>(k)]);
  }
}

// A geoid grid file on its own (GTX, GeoTIFF), read as a model with the default interpolation.
int DescribeGeoidFile(const std::string& path, int storage) {
  // The type and the storage are set before the name because SetFileName loads the file and has to
  // know how to read it.
  TGeoid g;
  g.SetGeoidType(gtOther);
  g.SetGeoidHDataType(storage);
  g.SetFileName(path);
  if (g.FileName().empty()) {
    std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(),
                 g.LoadRefusal().Refused() ? RefusalText(g.LoadRefusal()).c_str() : "the file cannot be read");
    return kExitFailure;
  }
  DescribeGeoid(g, "");
  return kExitOk;
}

// A model of Geoids.ini in the program folder, as a conversion would load it.
int DescribeGeoidModel(const std::string& name) {
  // EGM96, in any letter case, keeps the type a new TGeoid starts with; every other model name is
  // set to gtOther before the ini entry is applied.
  TGeoid g;
  if (UpperAscii(name) != "EGM96") g.SetGeoidType(gtOther);
  const std::string folder = ProgramFolder();
  TGridRefusal refusal;
  if (!ConfigureGeoidFromIni(g, FindFileNoCase(folder, kGeoidsIniName), name, folder, refusal)) {
    // A refusal carries its own reason. Without one, a missing file, an unknown model and a failed
    // load cannot be told apart here, so the message names all three and adds the error code.
    if (refusal.Refused())
      std::fprintf(stderr, "cannot load geoid %s: %s\n", name.c_str(), RefusalText(refusal).c_str());
    else
      std::fprintf(stderr,
                   "cannot load %s: no such file, and no such model in %s (or its file did not load: code %d)\n",
                   name.c_str(), kGeoidsIniName, g.Error());
    return kExitFailure;
  }
  DescribeGeoid(g, name);
  return kExitOk;
}

// pos[0] is the word "info" itself. An existing file comes before a model of the same name. A name
// that does not exist but ends in a grid extension is still taken as a file, so a mistyped "x.gsb"
// is reported as a file that cannot be loaded and not as an unknown model.
int RunGridInfo(const std::vector<std::string>& pos) {
  if (pos.size() != 2) throw UsageError{"grid info needs one FILE or MODEL"};
  const std::string& what = pos[1];
  if (!FileExists(what)) {
    const std::string ext = LowerExtension(what);
    const bool gridName = ext == ".gsb" || ext == ".gsu" || ext == ".gzu" || ext == ".gsa" || ext == ".gst" ||
                          ext == ".tif" || ext == ".tiff" || ext == ".gtx";
    if (!gridName) return DescribeGeoidModel(what);
  }
  const std::string ext = LowerExtension(what);
  if (ext == ".gtx") return DescribeGeoidFile(what, ghdGtx);
  if (ext == ".tif" || ext == ".tiff") {
    TGeoTiffGridKind kind;
    TGridRefusal refusal;
    // A GeoTIFF may hold either kind of grid, so its content is probed. When the probe fails or
    // finds another kind, control falls through to the shift grid, whose load prints the reason if
    // it fails too.
    if (FileExists(what) && ProbeGeoTiffGridKind(what, kind, refusal) && kind == TGeoTiffGridKind::kGeoid)
      return DescribeGeoidFile(what, ghdGeoTiff);
  }
  return DescribeShiftGrid(what);
}

// Degrees in and out, through arc-seconds (a point on a sub-grid's limit stays on it); the
// longitude keeps the range it was given in. A point outside every sub-grid is printed unchanged
// and counted; a point whose backward shift does not converge is not printed: it is reported on
// standard error and fails the run.
int RunGridShift(const std::vector<std::string>& pos, bool inverse) {
  if (pos.size() != 2) throw UsageError{"grid shift needs one FILE"};
  TGeoGrid grid;
  if (!LoadGrid(grid, pos[1])) return kExitFailure;
  // One cursor serves the whole run and is handed to each lookup, so it must live outside the
  // lambda.
  TGridCursor cursor;
  int64_t outside = 0;
  bool refused = false;
  const int code = ForEachNumberLine(stdin, 2, 2, [&](const std::vector<long double>& v) {
    // The grid works in arc-seconds: 52.5 degrees become 189000. Multiplying in long double keeps
    // a point given exactly on a limit from drifting off it.
    const Extended latSec = v[0] * 3600.0L, lonSec = v[1] * 3600.0L;
    T2D out;  // X longitude, Y latitude, radians
    if (!inverse) {
      const TGridShift s = grid.ShiftAt(latSec, lonSec, cursor);
      // Sub-files count from 1, so 0 means that none holds the point.
      if (s.subFile == 0) ++outside;
      out = s.forward;
    } else {
      switch (grid.ShiftBackwardAt(latSec, lonSec, cursor, out)) {
        case TBackwardShift::kShifted: break;
        case TBackwardShift::kOutside: ++outside; break;
        case TBackwardShift::kNotConverged:
          std::fprintf(stderr, "no inverse shift for the point %s %s: the iteration did not converge\n",
                       FormatFixed(v[0], kDegreeDecimals).c_str(), FormatFixed(v[1], kDegreeDecimals).c_str());
          refused = true;
          // This leaves the lambda only: the point gets no output line, and the lines after it are
          // still read and shifted.
          return;
      }
    }
    // Latitude is written first, as it was read, although the pair holds longitude in X.
    std::printf("%s %s\n", FormatFixed(RadToDeg(out.Y), kDegreeDecimals).c_str(),
                FormatFixed(RadToDeg(out.X), kDegreeDecimals).c_str());
  });
  if (outside > 0) std::fprintf(stderr, "%s\n", OutsideGridText(outside, pos[1]).c_str());
  // Points outside the grid do not change the exit status; a point without an inverse does, even
  // when all input was read well.
  return refused ? kExitFailure : code;
}

int RunGridConvert(const std::vector<std::string>& pos) {
  if (pos.size() != 3) throw UsageError{"grid convert needs IN and OUT"};
  TGeoGrid grid;
  if (!LoadGrid(grid, pos[1])) return kExitFailure;
  const std::string out = LowerAscii(pos[2]);
  // The output's extension alone chooses the format: .gst and .gsa give ASCII, and any other name,
  // known or not, gives binary.
  const bool ascii = out.size() >= 4 && (out.ends_with(".gst") || out.ends_with(".gsa"));
  // Cleared before saving so that the suffix of the error message can only speak of this write.
  ClearLastWriteFailure();
  const int code = ascii ? grid.SaveToASCII(pos[2]) : grid.SaveToBinary(pos[2]);
  if (code == kGridSaved) return kExitOk;
  std::fprintf(stderr, "cannot write %s: code %s%s\n", pos[2].c_str(), GridSaveResultText(code).c_str(),
               WriteFailureSuffix().c_str());
  return kExitFailure;
}

// --inverse belongs to shift alone. With info or convert neither condition holds, and control
// reaches the usage error at the end instead of the flag being ignored.
int RunGrid(Args& args) {
  const bool inverse = args.Flag("--inverse");
  auto pos = args.Positionals();
  if (pos.empty()) throw UsageError{"grid needs info, shift or convert"};
  if (pos[0] == "info" && !inverse) return RunGridInfo(pos);
  if (pos[0] == "shift") return RunGridShift(pos, inverse);
  if (pos[0] == "convert" && !inverse) return RunGridConvert(pos);
  throw UsageError{"grid needs info FILE|MODEL, shift FILE [--inverse] or convert IN OUT"};
}

int RunGeoid(Args& args) {
  auto pos = args.Positionals();
  if (pos.size() != 1) throw UsageError{"geoid needs one NAME"};
  // The geoid belongs to the shared tables and is not deleted here; null means that the name gave
  // no usable model.
  TGeoid* geoid = ResolveSharedGeoid(pos[0]);
  if (!geoid) {
    std::fprintf(stderr, "geoid %s is not available\n", pos[0].c_str());
    return kExitFailure;
  }
  TGeoidCursor cursor;
  int64_t outside = 0;
  const int code = ForEachNumberLine(stdin, 2, 2, [&](const std::vector<long double>& v) {
    Extended n = 0;
    // TLonLat takes longitude first while the input has latitude first, hence v[1] before v[0]. A
    // point outside is counted but still gets its line, so output lines match input lines.
    if (!geoid->UndulationAt(TLonLat{DegToRad(v[1]), DegToRad(v[0]), 0}, cursor, n)) ++outside;
    std::printf("%s\n", FormatFixed(n, kMetreDecimals).c_str());
  });
  if (outside > 0) std::fprintf(stderr, "%s\n", OutsideGeoidText(outside, pos[0]).c_str());
  return code;
}

// The tolerance of 1e-12 radian and the 10 corrections are written out in this text, not taken
// from constants, so a change to the iteration needs a change here as well.
Registrar grid({"grid", "grid info FILE|MODEL | grid shift FILE [--inverse] | grid convert IN OUT",
                "describe a grid or geoid model; lat lon shifted (degrees); rewrite as .gsb .gsu .gsa .gst", RunGrid},
               "grid info describes a shift grid (.gsb .gsu .gzu .gsa .gst, GeoTIFF .tif .tiff), a geoid\n"
               "grid file (GTX .gtx, GeoTIFF) or a model of Geoids.ini named instead of a file: extent,\n"
               "spacing, sub-grids, units, storage and interpolation, one KEY value a line; a file it\n"
               "refuses is named with the reason and the exit status is 1.\n"
               "grid shift reads lat lon in degrees and prints them shifted; a point outside every\n"
               "sub-grid is printed unchanged and counted. --inverse finds the point the grid shifts\n"
               "onto the given one, iterating until the correction is below 1e-12 radian (at most 10\n"
               "corrections); a point where it does not settle is named on standard error, not\n"
               "printed, and the exit status is 1.\n");
Registrar geoid({"geoid", "geoid NAME", "lat lon (degrees) -> geoid undulation N (m) of a Geoids.ini model", RunGeoid});

}  // namespace
}  // namespace pelorin::cli
