// Grid and geoid commands: inspect, apply and convert NTv2 grids; geoid undulations by model name.
#include <charconv>
#include <cstdio>

#include "app/cli/cli.h"
#include "units/records.h"
#include "grids/geoid.h"
#include "grids/ntv2.h"
#include "grids/ntv2_fields.h"
#include "grids/shared_tables.h"
#include "support/number_format.h"
#include "support/strings.h"
#include "support/text_file.h"
#include "services/run_report.h"

namespace pelorin::cli {
namespace {

constexpr int kDegreeDecimals = 11;
constexpr int kMetreDecimals = 4;

void Line(const char* key, const std::string& value) { std::printf("%s %s\n", key, value.c_str()); }
// The shortest text that reads back to the same 64-bit value (the records hold doubles).
std::string Real(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
// A header field as printed: counts in full, texts without their padding, reals as Real.
struct FieldText {
  std::string operator()(int64_t v) const { return std::to_string(v); }
  std::string operator()(const std::string& v) const { return Trim(v); }
  std::string operator()(double v) const { return Real(v); }
};
template <class Rec>
void PrintFields(const ntv2::Field<Rec> (&fields)[ntv2::kRecordsPerHeader], const Rec& r) {
  ntv2::ForEachField(fields, r, [](const auto& field, const auto& v) { Line(field.keyword, FieldText{}(v)); });
}

bool LoadGrid(TGeoGrid& grid, const std::string& path) {
  grid.SetFileName(path);
  if (!grid.FileName().empty()) return true;
  std::fprintf(stderr, "cannot load %s: code %s\n", path.c_str(), GridLoadResultText(grid.LoadResult()).c_str());
  return false;
}

void PrintOverview(const TGeoGrid& grid) {
  Line("FILE", grid.FileName());
  Line("FORMAT", grid.GeoGridFormat() == ggfWestPositive ? "2 west-positive" : "1 east-positive");
  Line("STORAGE", grid.GeoGridType() == ggtASCII ? "2 ascii" : "1 binary");
  PrintFields(ntv2::kOverviewFields, grid.GridParams());
}

// Limits and spacing are printed in arc-seconds, in the file's longitude convention.
void PrintSubFile(int64_t index, const TSRec& s) {
  Line("SUB_FILE", std::to_string(index));
  PrintFields(ntv2::kSubFileFields, s);
}

int RunGridInfo(const std::vector<std::string>& pos) {
  if (pos.size() != 2) throw UsageError{"grid info needs one FILE"};
  TGeoGrid grid;
  if (!LoadGrid(grid, pos[1])) return kExitFailure;
  PrintOverview(grid);
  for (int64_t k = 1; k <= grid.SubFileCount(); ++k) PrintSubFile(k, grid.getSubFile(k)->SRec);
  return kExitOk;
}

// Degrees in and out, through arc-seconds (a point on a sub-grid's limit stays on it); the
// longitude keeps the range it was given in. A point outside every sub-grid is printed unchanged
// and counted; a point whose backward shift does not converge is not printed: it is reported on
// standard error and fails the run.
int RunGridShift(const std::vector<std::string>& pos, bool inverse) {
  if (pos.size() != 2) throw UsageError{"grid shift needs one FILE"};
  TGeoGrid grid;
  if (!LoadGrid(grid, pos[1])) return kExitFailure;
  TGridCursor cursor;
  int64_t outside = 0;
  bool refused = false;
  const int code = ForEachNumberLine(stdin, 2, 2, [&](const std::vector<long double>& v) {
    const Extended latSec = v[0] * 3600.0L, lonSec = v[1] * 3600.0L;
    T2D out;  // X longitude, Y latitude, radians
    if (!inverse) {
      const TGridShift s = grid.ShiftAt(latSec, lonSec, cursor);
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
          return;
      }
    }
    std::printf("%s %s\n", FormatFixed(RadToDeg(out.Y), kDegreeDecimals).c_str(),
                FormatFixed(RadToDeg(out.X), kDegreeDecimals).c_str());
  });
  if (outside > 0) std::fprintf(stderr, "%s\n", OutsideGridText(outside, pos[1]).c_str());
  return refused ? kExitFailure : code;
}

int RunGridConvert(const std::vector<std::string>& pos) {
  if (pos.size() != 3) throw UsageError{"grid convert needs IN and OUT"};
  TGeoGrid grid;
  if (!LoadGrid(grid, pos[1])) return kExitFailure;
  const std::string out = LowerAscii(pos[2]);
  const bool ascii = out.size() >= 4 && (out.ends_with(".gst") || out.ends_with(".gsa"));
  ClearLastWriteFailure();
  const int code = ascii ? grid.SaveToASCII(pos[2]) : grid.SaveToBinary(pos[2]);
  if (code == kGridSaved) return kExitOk;
  std::fprintf(stderr, "cannot write %s: code %s%s\n", pos[2].c_str(), GridSaveResultText(code).c_str(),
               WriteFailureSuffix().c_str());
  return kExitFailure;
}

int RunGrid(Args& args) {
  const bool inverse = args.Flag("--inverse");
  auto pos = args.Positionals();
  if (pos.empty()) throw UsageError{"grid needs info, shift or convert"};
  if (pos[0] == "info" && !inverse) return RunGridInfo(pos);
  if (pos[0] == "shift") return RunGridShift(pos, inverse);
  if (pos[0] == "convert" && !inverse) return RunGridConvert(pos);
  throw UsageError{"grid needs info FILE, shift FILE [--inverse] or convert IN OUT"};
}

int RunGeoid(Args& args) {
  auto pos = args.Positionals();
  if (pos.size() != 1) throw UsageError{"geoid needs one NAME"};
  TGeoid* geoid = ResolveSharedGeoid(pos[0]);
  if (!geoid) {
    std::fprintf(stderr, "geoid %s is not available\n", pos[0].c_str());
    return kExitFailure;
  }
  TGeoidCursor cursor;
  int64_t outside = 0;
  const int code = ForEachNumberLine(stdin, 2, 2, [&](const std::vector<long double>& v) {
    Extended n = 0;
    if (!geoid->UndulationAt(TLonLat{DegToRad(v[1]), DegToRad(v[0]), 0}, cursor, n)) ++outside;
    std::printf("%s\n", FormatFixed(n, kMetreDecimals).c_str());
  });
  if (outside > 0) std::fprintf(stderr, "%s\n", OutsideGeoidText(outside, pos[0]).c_str());
  return code;
}

Registrar grid({"grid", "grid info FILE | grid shift FILE [--inverse] | grid convert IN OUT",
                "NTv2 grid: headers; lat lon shifted (degrees); rewrite as .gsb .gsu .gsa .gst", RunGrid},
               "grid shift reads lat lon in degrees and prints them shifted; a point outside every\n"
               "sub-grid is printed unchanged and counted. --inverse finds the point the grid shifts\n"
               "onto the given one, iterating until the correction is below 1e-12 radian (at most 10\n"
               "corrections); a point where it does not settle is named on standard error, not\n"
               "printed, and the exit status is 1.\n");
Registrar geoid({"geoid", "geoid NAME", "lat lon (degrees) -> geoid undulation N (m) of a Geoids.ini model", RunGeoid});

}  // namespace
}  // namespace pelorin::cli
