#include "grids/ntv2.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstring>
#include <functional>

#include "grid_test_support.h"
#include "tests/common/fixture_table.h"
#include "support/strings.h"

namespace pelorin {
namespace {

using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

// ---------------------------------------------------------------------------------------------
// Grids built in memory. Node values are linear in latitude and longitude, so bilinear
// interpolation reproduces them exactly anywhere inside a sub-grid.

struct Linear {
  // With the latitude surface of kParent, the node at 50.5°N 11°E gets 0.5 + 1e-5 · 181800 + 2e-5
  // · 39600 = 3.11 arc-seconds.
  double base, perLat, perLon;  // arc-seconds, per arc-second of latitude / longitude (east)
  double At(double latSec, double lonSec) const { return base + perLat * latSec + perLon * lonSec; }
};

// Extents should be whole multiples of the steps: the node count is rounded from them, and the
// nodes are then laid out from the south-west corner, so a remainder would leave the last row or
// column off the stated limit.
struct SubSpec {
  std::string name;
  double south, north, west, east, latInc, lonInc;  // degrees, east-positive
  Linear latShift, lonShift;
};

// The order of calls matters: the overview with its sub-grid count is set first, then the sub-grid
// slots are created, then each slot gets its header under a number that starts at 1. Node arrays
// are filled by index without resizing, so CreateSubFile must already have given them GS_Count
// entries.
TGeoGrid BuildEastPositive(const std::vector<SubSpec>& subs) {
  TGeoGrid g;
  TORec o;
  o.Num_ORec = o.Num_SRec = 11;
  o.Num_File = static_cast<int64_t>(subs.size());
  o.GS_TYPE = "SECONDS ";
  o.Version = "TEST    ";
  o.System_F = "FROM    ";
  o.System_T = "TO      ";
  o.Major_F = o.Major_T = 6378137;
  o.Minor_F = o.Minor_T = 6356752.314;
  g.SetGridParams(o);
  g.CreateSubFiles();
  for (size_t k = 0; k < subs.size(); ++k) {
    const SubSpec& s = subs[k];
    TSRec r;
    r.Sub_Name = s.name;
    r.Parent = "NONE    ";
    r.Created = r.Updated = "20240101";
    r.S_Lat = s.south * 3600;
    r.N_Lat = s.north * 3600;
    r.W_Long = s.west * 3600;
    r.E_Long = s.east * 3600;
    r.Lat_Inc = s.latInc * 3600;
    r.Long_Inc = s.lonInc * 3600;
    // A latitude step of 0 would divide by zero, so it counts as a single row. Otherwise both
    // limits hold nodes, hence the + 1: kParent has 1 / 0.5 + 1 = 3 rows and 2 / 0.5 + 1 = 5
    // columns, 15 nodes. Rounding keeps a quotient just below a whole number from losing a row.
    const int64_t rows = s.latInc > 0 ? std::llround((s.north - s.south) / s.latInc) + 1 : 1;
    const int64_t cols = std::llround((s.east - s.west) / s.lonInc) + 1;
    r.GS_Count = rows * cols;
    g.CreateSubFile(static_cast<int64_t>(k) + 1, r);
    TNTSubFile* sub = g.getSubFile(static_cast<int64_t>(k) + 1);
    // Nodes run west to east within a row and the rows run south to north. In kParent n = 7 is row
    // 7 / 5 = 1 and column 7 % 5 = 2, that is 50.5°N 11°E.
    for (int64_t n = 0; n < r.GS_Count; ++n) {
      const double lat = r.S_Lat + r.Lat_Inc * static_cast<double>(n / cols);
      const double lon = r.W_Long + r.Long_Inc * static_cast<double>(n % cols);
      sub->SVals[static_cast<size_t>(n)] = {static_cast<float>(s.latShift.At(lat, lon)),
                                            static_cast<float>(s.lonShift.At(lat, lon))};
      // The accuracies differ from node to node so that misplaced ones can be noticed. Node 0 and
      // every fifth node after it get a longitude accuracy of -1, which the writer test looks for.
      sub->AVals[static_cast<size_t>(n)] = {0.01f * static_cast<float>(n % 7), n % 5 == 0 ? -1.0f : 0.02f};
    }
  }
  return g;
}

// Both surfaces slope along both axes and differ from each other, so swapped rows and columns, or
// swapped latitude and longitude shifts, change the result.
const SubSpec kParent{"PARENT", 50, 51, 10, 12, 0.5, 0.5, {0.5, 1e-5, 2e-5}, {-1.0, 3e-5, -1e-5}};

// The lookup at a point in degrees: the shifts in arc-seconds and the sub-grid used.
TGridShift LookupAt(const TGeoGrid& g, Extended latDeg, Extended lonDeg) {
  TGridCursor cursor;
  return g.ShiftAt(latDeg * 3600.0L, lonDeg * 3600.0L, cursor);
}
T2D ShiftsAt(const TGeoGrid& g, double latDeg, double lonDeg) { return LookupAt(g, latDeg, lonDeg).shifts; }
int64_t SelectedAt(const TGeoGrid& g, double latDeg, double lonDeg) { return LookupAt(g, latDeg, lonDeg).subFile; }

TLonLat InRadians(const TLonLat& deg) { return {DegToRad(deg.Lon), DegToRad(deg.Lat), deg.H}; }

// Both shifts of a point in degrees (longitude first) through the arc-second lookups, as `grid
// shift` makes them (a point on a limit stays on it); results in degrees, the height kept.
TLonLat ForwardDeg(const TGeoGrid& g, const TLonLat& deg) {
  const T2D f = LookupAt(g, deg.Lat, deg.Lon).forward;
  return {RadToDeg(f.X), RadToDeg(f.Y), deg.H};
}
struct TBackward {
  TBackwardShift outcome;
  TLonLat point;  // degrees
};
TBackward BackwardDeg(const TGeoGrid& g, const TLonLat& deg) {
  TGridCursor cursor;
  T2D source;
  const TBackwardShift outcome = g.ShiftBackwardAt(deg.Lat * 3600.0L, deg.Lon * 3600.0L, cursor, source);
  return {outcome, {RadToDeg(source.X), RadToDeg(source.Y), deg.H}};
}

TEST(NTv2Interpolation, ReproducesNodesInteriorAndFarEdges) {
  TGeoGrid g = BuildEastPositive({kParent});
  const struct {
    const char* what;
    double lat, lon;
  } cases[] = {{"node", 50.5, 11.0},          {"south-west corner", 50, 10}, {"interior", 50.3141, 10.2718},
               {"northern limit", 51, 10.77}, {"eastern limit", 50.2, 12.0}, {"north-east corner", 51, 12}};
  for (const auto& c : cases) {
    const TGridShift found = LookupAt(g, c.lat, c.lon);
    const T2D s = found.shifts;
    EXPECT_EQ(found.subFile, 1) << c.what;
    // Node values are 32-bit floats: a few 1e-7 arc-seconds.
    EXPECT_NEAR(s.X, kParent.latShift.At(c.lat * 3600, c.lon * 3600), 5e-7) << c.what;
    EXPECT_NEAR(s.Y, kParent.lonShift.At(c.lat * 3600, c.lon * 3600), 5e-7) << c.what;
  }
  // On a node the result is the node's value itself.
  T2D node = ShiftsAt(g, 50.5, 11.0);
  EXPECT_EQ(node.X, static_cast<double>(g.getSubFile(1)->SVals[1 * 5 + 2].Lat_S));
}

TEST(NTv2Interpolation, ForwardShiftAndFirstGuessInRadians) {
  TGeoGrid g = BuildEastPositive({kParent});
  const double lat = 50.4, lon = 11.3;
  const double dLat = kParent.latShift.At(lat * 3600, lon * 3600), dLon = kParent.lonShift.At(lat * 3600, lon * 3600);
  // Float node values: shifts good to ~5e-7 arc-second, i.e. ~2e-10 degree.
  const double tol = 2e-10, tolRad = 4e-12;
  const TLonLat f = ForwardDeg(g, {lon, lat, 123.5});
  EXPECT_NEAR(f.Lat, lat + dLat / 3600, tol);
  EXPECT_NEAR(f.Lon, lon + dLon / 3600, tol);
  EXPECT_EQ(f.H, 123.5L);
  // The lookup's own points: X longitude, Y latitude, radians; backward is the point moved back
  // by the shifts found at it.
  const TGridShift found = LookupAt(g, lat, lon);
  EXPECT_NEAR(found.forward.X, DegToRad(lon + dLon / 3600), tolRad);
  EXPECT_NEAR(found.forward.Y, DegToRad(lat + dLat / 3600), tolRad);
  EXPECT_NEAR(found.backward.X, DegToRad(lon - dLon / 3600), tolRad);
  EXPECT_NEAR(found.backward.Y, DegToRad(lat - dLat / 3600), tolRad);
  TGridCursor cursor;
  const TLonLat r = g.ShiftForward({DegToRad(lon), DegToRad(lat), -7}, cursor);
  EXPECT_NEAR(r.Lon, found.forward.X, 1e-15);
  EXPECT_NEAR(r.Lat, found.forward.Y, 1e-15);
  EXPECT_EQ(r.H, -7);
  EXPECT_EQ(cursor.subFile, 1);
}

TEST(NTv2Interpolation, BackwardShiftUndoesForward) {
  TGeoGrid g = BuildEastPositive({kParent});
  const TLonLat start{11.3, 50.4, 0};
  const TLonLat there = ForwardDeg(g, start);
  const TBackward back = BackwardDeg(g, there);
  ASSERT_EQ(back.outcome, TBackwardShift::kShifted);
  // Iterated to 1e-12 radian; the shift gradients of ~3e-5 leave nothing of that correction.
  EXPECT_NEAR(back.point.Lon, start.Lon, 1e-13);
  EXPECT_NEAR(back.point.Lat, start.Lat, 1e-13);
  EXPECT_EQ(back.point.H, 0);
}

TEST(NTv2Interpolation, DensestCoveringSubGridWinsAndTiesGoToTheFirst) {
  const SubSpec childA{"CHILDA", 50.25, 50.75, 10.5, 11.0, 0.25, 0.25, {7, 0, 0}, {7, 0, 0}};
  const SubSpec childB{"CHILDB", 50.25, 50.75, 10.75, 11.25, 0.25, 0.25, {9, 0, 0}, {9, 0, 0}};
  const SubSpec flat{"FLAT", 50, 51, 10, 12, 0, 0.1, {5, 0, 0}, {5, 0, 0}};
  TGeoGrid g = BuildEastPositive({flat, kParent, childA, childB});
  EXPECT_EQ(SelectedAt(g, 50.5, 10.6), 3);  // child A only
  EXPECT_EQ(SelectedAt(g, 50.5, 10.9), 3);  // A and B equal: the first
  EXPECT_EQ(SelectedAt(g, 50.5, 11.2), 4);  // child B only
  EXPECT_EQ(SelectedAt(g, 50.1, 10.6), 2);  // parent only (Lat_Inc 0 never)
  EXPECT_NEAR(ShiftsAt(g, 50.5, 10.9).X, 7, 1e-6);
}

TEST(NTv2Interpolation, OutsidePointPassesUnchanged) {
  TGeoGrid g = BuildEastPositive({kParent});
  const TGridShift outside = LookupAt(g, 40, 11);
  EXPECT_EQ(outside.subFile, 0);
  EXPECT_EQ(outside.shifts.X, 0);
  EXPECT_EQ(outside.shifts.Y, 0);
  EXPECT_NEAR(outside.forward.Y, DegToRad(40.0L), 1e-15);
  // The radian lookups give the point back as it came (forward through arc-seconds and back), and
  // say it was outside.
  const TLonLat p{DegToRad(11.0L), DegToRad(40.0L), 5};
  TGridCursor cursor;
  const TLonLat f = g.ShiftForward(p, cursor);
  EXPECT_EQ(cursor.subFile, 0);
  EXPECT_NEAR(f.Lon, p.Lon, 1e-18);
  EXPECT_NEAR(f.Lat, p.Lat, 1e-18);
  EXPECT_EQ(f.H, p.H);
  TLonLat q;
  EXPECT_EQ(g.ShiftBackward(p, cursor, q), TBackwardShift::kOutside);
  EXPECT_EQ(cursor.subFile, 0);
  EXPECT_EQ(q.Lon, p.Lon);
  EXPECT_EQ(q.Lat, p.Lat);
  const TGeoGrid empty;
  EXPECT_NEAR(empty.ShiftForward(p, cursor).Lon, p.Lon, 1e-18);
  EXPECT_EQ(empty.ShiftBackward(p, cursor, q), TBackwardShift::kOutside);
}

TEST(NTv2Interpolation, SingleRowSubGridGivesZeroShifts) {
  const SubSpec row{"ROW", 50, 50, 10, 12, 0.5, 0.5, {3, 0, 0}, {3, 0, 0}};
  TGeoGrid g = BuildEastPositive({row});
  const TGridShift found = LookupAt(g, 50, 11);
  EXPECT_EQ(found.subFile, 1);
  EXPECT_EQ(found.shifts.X, 0);
  EXPECT_EQ(found.shifts.Y, 0);
}

TEST(NTv2Interpolation, SubGridWithTooFewNodesIsNeverSelected) {
  TGeoGrid g = BuildEastPositive({kParent});
  g.getSubFile(1)->SVals.resize(5);  // fewer nodes than its 3 x 5 extent
  g.getSubFile(1)->AVals.resize(5);
  EXPECT_EQ(SelectedAt(g, 50.9, 11.9), 0);
}

// Node numbers start at 1 and follow the storage order: number 7 has index 6, which is row 1,
// column 1, so 50.5°N 10.5°E.
TEST(NTv2Interpolation, BLEdgeGivesNodeDegreesOfTheFirstSubGrid) {
  TGeoGrid g = BuildEastPositive({kParent});
  T2D first = g.getBLEdge(1), seventh = g.getBLEdge(7), last = g.getBLEdge(15);
  EXPECT_EQ(first.X, 50);
  EXPECT_EQ(first.Y, 10);
  EXPECT_EQ(seventh.X, 50.5);
  EXPECT_EQ(seventh.Y, 10.5);
  EXPECT_EQ(last.X, 51);
  EXPECT_EQ(last.Y, 12);
  // The numbers just below the first node and just above the fifteenth give 0 instead of reading
  // outside the table.
  EXPECT_EQ(g.getBLEdge(0).X, 0);
  EXPECT_EQ(g.getBLEdge(16).Y, 0);
}

// ---------------------------------------------------------------------------------------------
// Raw binary files, written here byte by byte, independently of the writers.

struct RawRecord {
  std::string key;    // 8 bytes
  std::string value;  // 8 bytes
};
// Copies the bytes in the machine's own order, so p must point at eight readable bytes and the
// result is a little-endian file on a little-endian machine.
std::string Bytes8(const void* p) { return std::string(static_cast<const char*>(p), 8); }
RawRecord Count(const std::string& k, int64_t v) { return {k, Bytes8(&v)}; }
// Eight blanks are added before cutting, so a short text is padded and a long one shortened by the
// same expression: "NONE" becomes "NONE" and four blanks.
RawRecord Text(const std::string& k, const std::string& v) { return {k, (v + "        ").substr(0, 8)}; }
RawRecord Real(const std::string& k, double v) { return {k, Bytes8(&v)}; }

// headers[s] belongs with nodes[s]. Nothing ties the counts in the records to the sizes of these
// vectors, which lets a test declare more or fewer sub-grids or nodes than really follow.
struct RawGrid {
  std::vector<RawRecord> overview;
  std::vector<std::vector<RawRecord>> headers;
  std::vector<std::vector<float>> nodes;  // four floats a node

  std::string Binary() const {
    std::string b;
    for (const auto& r : overview) b += r.key + r.value;
    for (size_t s = 0; s < headers.size(); ++s) {
      for (const auto& r : headers[s]) b += r.key + r.value;
      b.append(reinterpret_cast<const char*>(nodes[s].data()), nodes[s].size() * 4);
    }
    // The closing record is a full 16 bytes here. The truncation tests take these 16 off to find
    // where the nodes end.
    return b + "END     " + std::string(8, '\0');
  }
};

// One sub-grid of 2 x 3 nodes from 50N to 51N and (west-positive) 10E to 12E.
RawGrid SmallRawGrid(const std::string& unit = "SECONDS ", double scale = 1) {
  RawGrid g;
  g.overview = {Count("NUM_OREC", 11),     Count("NUM_SREC", 11),      Count("NUM_FILE", 1),
                Text("GS_TYPE ", unit),    Text("VERSION ", "NTv2.0"), Text("SYSTEM_F", "A"),
                Text("SYSTEM_T", "B"),     Real("MAJOR_F ", 6378137),  Real("MINOR_F ", 6356752.3),
                Real("MAJOR_T ", 6378137), Real("MINOR_T ", 6356752.3)};
  g.headers = {{Text("SUB_NAME", "ONE"), Text("PARENT  ", "NONE"), Text("CREATED ", "X"), Text("UPDATED ", "Y"),
                Real("S_LAT   ", 180000 / scale), Real("N_LAT   ", 183600 / scale), Real("E_LONG  ", -43200 / scale),
                Real("W_LONG  ", -36000 / scale), Real("LAT_INC ", 3600 / scale), Real("LONG_INC", 3600 / scale),
                Count("GS_COUNT", 6)}};
  std::vector<float> n;
  for (int k = 0; k < 6; ++k)
    n.insert(n.end(), {static_cast<float>((0.5 + k) / scale), static_cast<float>(1.0 / scale), 0.1f, 0.2f});
  g.nodes = {n};
  return g;
}

// compressBound gives room for the worst case. compress2 then puts the real length into size, and
// without the final cut the file would carry unused zero bytes after the stream.
std::string Deflated(const std::string& bytes) {
  uLongf size = compressBound(bytes.size());
  std::string out(size, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                      bytes.size(), 9),
            Z_OK);
  out.resize(size);
  return out;
}

// Loads into a fresh grid and checks what each outcome leaves behind: a refused file must leave
// neither a name nor sub-grids, a loaded one keeps the path exactly as given. The grid is handed
// over through out even when the load failed.
int LoadCode(const std::string& path, TGeoGrid* out = nullptr) {
  TGeoGrid g;
  g.SetFileName(path);
  if (g.LoadResult() != 0) {
    EXPECT_TRUE(g.FileName().empty()) << path;
    EXPECT_EQ(g.SubFileCount(), 0) << path;
  } else {
    EXPECT_EQ(g.FileName(), path);
  }
  // The code is taken before the grid may be moved away, since a moved-from grid can no longer be
  // relied on for it.
  int code = g.LoadResult();
  if (out) *out = std::move(g);
  return code;
}

TEST(NTv2Reading, SameNodesShiftWestInGsbAndEastInGsu) {
  ScratchDir dir;
  RawGrid raw = SmallRawGrid();
  WriteBytes(dir / "w.gsb", raw.Binary());
  // The same bytes with east-positive limits, as a .gsu holds them.
  raw.headers[0][6] = Real("E_LONG  ", 43200);
  raw.headers[0][7] = Real("W_LONG  ", 36000);
  WriteBytes(dir / "e.gsu", raw.Binary());
  TGeoGrid west, east;
  ASSERT_EQ(LoadCode(dir / "w.gsb", &west), 0);
  ASSERT_EQ(LoadCode(dir / "e.gsu", &east), 0);
  EXPECT_EQ(west.GeoGridFormat(), ggfWestPositive);
  EXPECT_EQ(east.GeoGridFormat(), ggfEastPositive);
  EXPECT_NEAR(ForwardDeg(west, {11, 50.5, 0}).Lon, 11 - 1.0 / 3600, 1e-12);
  EXPECT_NEAR(ForwardDeg(east, {11, 50.5, 0}).Lon, 11 + 1.0 / 3600, 1e-12);
}

TEST(NTv2Reading, UnitsAreConvertedToArcSeconds) {
  ScratchDir dir;
  WriteBytes(dir / "s.gsb", SmallRawGrid().Binary());
  WriteBytes(dir / "m.gsb", SmallRawGrid("MINUTES ", 60).Binary());
  WriteBytes(dir / "d.gsb", SmallRawGrid("DEGREES ", 3600).Binary());
  TGeoGrid s, m, d;
  ASSERT_EQ(LoadCode(dir / "s.gsb", &s), 0);
  ASSERT_EQ(LoadCode(dir / "m.gsb", &m), 0);
  ASSERT_EQ(LoadCode(dir / "d.gsb", &d), 0);
  for (TGeoGrid* g : {&m, &d}) {
    const TSRec& r = g->getSubFile(1)->SRec;
    EXPECT_DOUBLE_EQ(r.S_Lat, 180000);
    EXPECT_DOUBLE_EQ(r.E_Long, -43200);
    EXPECT_DOUBLE_EQ(r.Long_Inc, 3600);
    EXPECT_NEAR(g->getSubFile(1)->SVals[3].Lat_S, s.getSubFile(1)->SVals[3].Lat_S, 1e-5);
    // Accuracies go through the same unit conversion as shifts. All three files store 0.2, so the
    // grid in minutes reads back as 12 and the grid in degrees as 720.
    EXPECT_NEAR(g->getSubFile(1)->AVals[3].Long_A, s.getSubFile(1)->AVals[3].Long_A * (g == &m ? 60 : 3600), 1e-3);
  }
}

TEST(NTv2Reading, BinaryOverviewRules) {
  ScratchDir dir;
  struct Case {
    const char* what;
    std::function<void(RawGrid&)> change;
    int code;
  };
  const Case cases[] = {
      {"lower-case keywords load",
       [](RawGrid& g) {
         for (auto& r : g.overview) r.key = LowerAscii(r.key);
       },
       0},
      {"records in another order load", [](RawGrid& g) { std::swap(g.overview[0], g.overview[9]); }, 0},
      {"MINOR_T too early", [](RawGrid& g) { std::swap(g.overview[9], g.overview[10]); }, 3},
      {"a twelfth record", [](RawGrid& g) { g.overview.insert(g.overview.begin(), Count("NUM_OREC", 11)); }, 3},
      {"unknown keyword", [](RawGrid& g) { g.overview[4].key = "VERSIONX"; }, 3},
      {"unknown unit", [](RawGrid& g) { g.overview[3] = Text("GS_TYPE ", "RADIANS"); }, 3},
      {"sub-grid keyword unknown", [](RawGrid& g) { g.headers[0][2].key = "BIRTHDAY"; }, 3},
      {"GS_COUNT before the eleventh", [](RawGrid& g) { std::swap(g.headers[0][9], g.headers[0][10]); }, 3},
  };
  for (const auto& c : cases) {
    RawGrid g = SmallRawGrid();
    c.change(g);
    WriteBytes(dir / "t.gsb", g.Binary());
    EXPECT_EQ(LoadCode(dir / "t.gsb"), c.code) << c.what;
  }
}

TEST(NTv2Reading, ExtensionChoosesTheVariantInAnyCase) {
  ScratchDir dir;
  const std::string gsu = SmallRawGrid().Binary();
  WriteBytes(dir / "UkrGrid.GZU", Deflated(gsu));
  WriteBytes(dir / "ukrgrid.gzu", Deflated(gsu));
  TGeoGrid upper, lower;
  EXPECT_EQ(LoadCode(dir / "UkrGrid.GZU", &upper), 0);
  EXPECT_EQ(LoadCode(dir / "ukrgrid.gzu", &lower), 0);
  // The bytes carry west-positive limits, yet the grid counts as east-positive: the extension
  // decides, not the content. That is why only node values are compared.
  EXPECT_EQ(upper.GeoGridFormat(), ggfEastPositive);
  EXPECT_EQ(upper.getSubFile(1)->SVals[4].Lat_S, lower.getSubFile(1)->SVals[4].Lat_S);
  // An extension that merely begins with a known one is not accepted. Code 1 stands for a name
  // without a usable extension, code 4 for a file that is not there.
  WriteBytes(dir / "x.gsbxy", gsu);
  EXPECT_EQ(LoadCode(dir / "x.gsbxy"), 1);
  EXPECT_EQ(LoadCode(""), 1);
  EXPECT_EQ(LoadCode(dir / "absent.gsb"), 4);
  EXPECT_EQ(LoadCode(dir / "absent.gst"), 4);
  // A name made of nothing but the extension passes the extension check and then fails because it
  // does not exist. std::filesystem would see no extension in such a name.
  EXPECT_EQ(LoadCode(dir.path() + "/.gsb"), 4);
}

std::string FormatFixedForTest(double v) {
  char b[64];
  // Seventeen significant digits are enough to get the same double back, so the text form loses
  // nothing against the binary one.
  std::snprintf(b, sizeof b, "%.17g", v);
  return b;
}

// The text layout of a raw grid, with a comment and empty lines the reader skips.
std::vector<std::string> AsciiOf(const RawGrid& g) {
  // These two lines come first, so the overview starts at index 2. For the small grid there are 2
  // + 11 + 11 + 6 + 1 = 31 lines.
  std::vector<std::string> L{"# overview", ""};
  auto line = [](const RawRecord& r) {
    // The value is raw bytes inside a string, so it is copied into a number before printing. Which
    // kind of number it is follows from the keyword, as the record itself does not say.
    if (r.key == "NUM_OREC" || r.key == "NUM_SREC" || r.key == "NUM_FILE" || r.key == "GS_COUNT") {
      int64_t v;
      std::memcpy(&v, r.value.data(), 8);
      return r.key + " " + std::to_string(v);
    }
    // The underscore keeps the one-letter prefixes from catching SUB_NAME and the SYSTEM_ records,
    // which are texts.
    if (r.key.starts_with("S_") || r.key.starts_with("N_") || r.key.starts_with("E_") || r.key.starts_with("W_") ||
        r.key.starts_with("MAJ") || r.key.starts_with("MIN") || r.key.starts_with("LAT") || r.key.starts_with("LON")) {
      double v;
      std::memcpy(&v, r.value.data(), 8);
      return r.key + " " + FormatFixedForTest(v);
    }
    return r.key + " " + r.value;
  };
  for (const auto& r : g.overview) L.push_back(line(r));
  for (size_t s = 0; s < g.headers.size(); ++s) {
    for (const auto& r : g.headers[s]) L.push_back(line(r));
    for (size_t k = 0; k + 3 < g.nodes[s].size(); k += 4)
      L.push_back(FormatFixedForTest(g.nodes[s][k]) + " " + FormatFixedForTest(g.nodes[s][k + 1]) + " " +
                  FormatFixedForTest(g.nodes[s][k + 2]) + " " + FormatFixedForTest(g.nodes[s][k + 3]));
  }
  // With END last, L.size() - 2 is the last node line and L.size() - 3 the one before it; the
  // cases below count on that.
  L.push_back("END");
  return L;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

TEST(NTv2Reading, AsciiRecordRules) {
  ScratchDir dir;
  const std::vector<std::string> base = AsciiOf(SmallRawGrid());
  TGeoGrid plain;
  WriteBytes(dir / "t.gsa", Joined(base));
  ASSERT_EQ(LoadCode(dir / "t.gsa", &plain), 0);
  EXPECT_EQ(plain.GeoGridType(), ggtASCII);
  EXPECT_NEAR(plain.getSubFile(1)->SVals[2].Lat_S, 2.5f, 1e-6);

  auto find = [&](const std::vector<std::string>& L, const std::string& key) {
    for (size_t k = 0; k < L.size(); ++k)
      if (L[k].starts_with(key)) return k;
    return size_t{0};
  };
  struct Case {
    const char* what;
    std::function<void(std::vector<std::string>&)> change;
    int code;
  };
  const Case cases[] = {
      {"ten-character name keeps eight", [&](auto& L) { L[find(L, "SUB_NAME")] = "SUB_NAME LONGNAME12"; }, 0},
      {"value, second word and comment", [&](auto& L) { L[find(L, "PARENT")] = "parent root of all # remark"; }, 0},
      {"more than four fields use four",
       [&](auto& L) {
         L.back() = "END";
         L[L.size() - 2] += " 9 9 9";
       },
       0},
      {"a line of blanks", [&](auto& L) { L.insert(L.begin() + 5, "   "); }, 3},
      {"tab does not separate", [&](auto& L) { L[find(L, "NUM_OREC")] = "NUM_OREC\t11"; }, 3},
      {"comment line skipped", [&](auto& L) { L.insert(L.begin() + 5, "# only a remark"); }, 0},
      {"indented comment leaves blanks", [&](auto& L) { L.insert(L.begin() + 5, "   # only a remark"); }, 3},
      {"count not a whole number", [&](auto& L) { L[find(L, "NUM_SREC")] = "NUM_SREC 11.5"; }, 3},
      {"count zero", [&](auto& L) { L[find(L, "NUM_OREC")] = "NUM_OREC 0"; }, 3},
      {"unreadable real", [&](auto& L) { L[find(L, "MAJOR_F")] = "MAJOR_F six"; }, 3},
      {"unreadable node", [&](auto& L) { L[L.size() - 3] = "0.1 x 0.1 0.1"; }, 3},
      {"node with three fields", [&](auto& L) { L[L.size() - 3] = "0.1 0.1 0.1"; }, 3},
      {"keyword only for a real", [&](auto& L) { L[find(L, "S_LAT")] = "S_LAT"; }, 3},
      {"keyword only for a text reads blank", [&](auto& L) { L[find(L, "UPDATED")] = "UPDATED "; }, 0},
      {"decimal comma accepted", [&](auto& L) { L[find(L, "MAJOR_T")] = "MAJOR_T 6378137,0"; }, 0},
      {"file ends inside the nodes", [&](auto& L) { L.resize(L.size() - 3); }, 3},
  };
  for (const auto& c : cases) {
    std::vector<std::string> L = base;
    c.change(L);
    WriteBytes(dir / "t.gsa", Joined(L));
    TGeoGrid g;
    EXPECT_EQ(LoadCode(dir / "t.gsa", &g), c.code) << c.what;
    const std::string what = c.what;
    if (c.code != 0) continue;
    if (what.starts_with("ten")) {
      EXPECT_EQ(g.getSubFile(1)->SRec.Sub_Name, "LONGNAME");
    } else if (what.starts_with("value")) {
      EXPECT_EQ(g.getSubFile(1)->SRec.Parent, "ROOT    ");
    } else if (what.starts_with("keyword only")) {
      EXPECT_EQ(g.getSubFile(1)->SRec.Updated, "        ");
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Damaged files of every variant fail with a code: truncated, zero, negative and absurd counts.

struct VariantFile {
  // Pairs an extension with a function that turns the west-positive raw grid into the bytes such a
  // file holds, so a test can damage the grid first and then try it in each variant.
  std::string ext;
  std::function<std::string(const RawGrid&)> bytes;
};

std::vector<VariantFile> Variants() {
  // Takes the grid by value, so the caller's copy keeps its west-positive limits. Negating
  // positions 6 and 7 turns -43200 and -36000 into 43200 and 36000.
  auto eastPositive = [](RawGrid g) {
    for (auto& h : g.headers) {
      double e, w;
      std::memcpy(&e, h[6].value.data(), 8);
      std::memcpy(&w, h[7].value.data(), 8);
      h[6] = Real("E_LONG  ", -e);
      h[7] = Real("W_LONG  ", -w);
    }
    return g;
  };
  // The functions outlive this call, so they capture the helper by copy; a reference to it would
  // dangle once the list is returned.
  return {{".gsb", [](const RawGrid& g) { return g.Binary(); }},
          {".gsu", [=](const RawGrid& g) { return eastPositive(g).Binary(); }},
          {".gzu", [=](const RawGrid& g) { return Deflated(eastPositive(g).Binary()); }},
          {".gsa", [](const RawGrid& g) { return Joined(AsciiOf(g)); }},
          {".gst", [=](const RawGrid& g) { return Joined(AsciiOf(eastPositive(g))); }}};
}

TEST(NTv2Damage, CountsThatCannotBeRightAreRefusedBeforeAllocation) {
  ScratchDir dir;
  // At 16 bytes a node, this many nodes would take 2^54 bytes, so a loader that allocated before
  // checking the count could not get through.
  const int64_t absurd = int64_t{1} << 50;
  struct Case {
    const char* what;
    std::function<void(RawGrid&)> change;
  };
  const Case cases[] = {
      {"NUM_FILE zero", [](RawGrid& g) { g.overview[2] = Count("NUM_FILE", 0); }},
      {"NUM_FILE negative", [](RawGrid& g) { g.overview[2] = Count("NUM_FILE", -3); }},
      {"NUM_FILE absurd", [=](RawGrid& g) { g.overview[2] = Count("NUM_FILE", absurd); }},
      {"NUM_FILE one more than present", [](RawGrid& g) { g.overview[2] = Count("NUM_FILE", 2); }},
      {"NUM_OREC zero", [](RawGrid& g) { g.overview[0] = Count("NUM_OREC", 0); }},
      {"NUM_SREC negative", [](RawGrid& g) { g.overview[1] = Count("NUM_SREC", -11); }},
      {"GS_COUNT zero", [](RawGrid& g) { g.headers[0][10] = Count("GS_COUNT", 0); }},
      {"GS_COUNT negative", [](RawGrid& g) { g.headers[0][10] = Count("GS_COUNT", -6); }},
      {"GS_COUNT absurd", [=](RawGrid& g) { g.headers[0][10] = Count("GS_COUNT", absurd); }},
  };
  for (const auto& v : Variants()) {
    for (const auto& c : cases) {
      RawGrid g = SmallRawGrid();
      c.change(g);
      WriteBytes(dir / ("t" + v.ext), v.bytes(g));
      const int code = LoadCode(dir / ("t" + v.ext));
      // One sub-grid more than present: the header read for it meets the END record, an
      // unrecognised keyword there (code 3), before the file could end too soon (code 5).
      EXPECT_EQ(code, 3) << v.ext << ": " << c.what;
    }
  }
}

TEST(NTv2Damage, TruncatedFilesOfEveryVariantFail) {
  ScratchDir dir;
  for (const auto& v : Variants()) {
    const std::string whole = v.bytes(SmallRawGrid());
    const std::string path = dir / ("cut" + v.ext);
    WriteBytes(path, whole);
    ASSERT_EQ(LoadCode(path), 0) << v.ext;
    if (v.ext == ".gsa" || v.ext == ".gst") {
      // Cut after any line up to the last node line (END is never read).
      const std::vector<std::string> lines = AsciiOf(SmallRawGrid());
      // The longest piece kept lacks END and the last node line. Keeping one line more would give
      // a complete grid, since the nodes would all be there.
      for (size_t n = 0; n + 1 < lines.size(); ++n) {
        WriteBytes(path, Joined(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(n))));
        EXPECT_EQ(LoadCode(path), 3) << v.ext << " cut after line " << n;
      }
      continue;
    }
    // Binary: any cut before the closing END record; .gzu: any cut of the first half of the stream.
    const size_t limit = v.ext == ".gzu" ? whole.size() / 2 : whole.size() - 16;
    // The small grid takes 22 · 16 + 6 · 16 = 448 bytes before END, so each length from 0 to 447
    // is tried. A late cut in a compressed stream may cost no more than the END record and the
    // checksum, leaving every node readable, hence the lower limit for .gzu.
    for (size_t cut = 0; cut < limit; ++cut) {
      WriteBytes(path, whole.substr(0, cut));
      const int code = LoadCode(path);
      EXPECT_TRUE(code == 5 || code == 3) << v.ext << " cut at " << cut << " gave " << code;
    }
  }
}

std::string Inflated(const std::string& z) {
  // The buffer is fixed at 65536 bytes, plenty for the 464 of the small grid; a larger result
  // would make uncompress fail rather than overrun.
  std::string out(1 << 16, '\0');
  uLongf size = out.size();
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(z.data()), z.size()),
            Z_OK);
  out.resize(size);
  return out;
}

// Cut anywhere inside the node records (or with more nodes declared than follow), a binary grid
// ends inside the record being read: a short read, code 5, in every binary variant.
TEST(NTv2Damage, ACutInsideTheNodeRecordsIsAShortRead) {
  ScratchDir dir;
  // Two headers of 11 records at 16 bytes put the first node at 352, and six nodes end at 448.
  const size_t nodesStart = 11 * 16 * 2, nodesEnd = nodesStart + 6 * 16;
  for (const auto& v : Variants()) {
    if (v.ext == ".gsa" || v.ext == ".gst") continue;
    const bool compressed = v.ext == ".gzu";
    const std::string path = dir / ("n" + v.ext);
    const std::string plain = compressed ? Inflated(v.bytes(SmallRawGrid())) : v.bytes(SmallRawGrid());
    ASSERT_EQ(plain.size(), nodesEnd + 16) << v.ext;
    // Steps of 5 share no factor with the record length of 16, so the cuts fall at every offset
    // within a node record, its start included.
    for (size_t cut = nodesStart; cut < nodesEnd; cut += 5) {
      const std::string part = plain.substr(0, cut);
      // The cut is made before compressing, so the stream itself is whole and what runs short is
      // the data inside it.
      WriteBytes(path, compressed ? Deflated(part) : part);
      EXPECT_EQ(LoadCode(path), 5) << v.ext << " cut at " << cut;
    }
    RawGrid more = SmallRawGrid();
    more.headers[0][10] = Count("GS_COUNT", 8);  // the END record would pass for a seventh node
    WriteBytes(path, v.bytes(more));
    EXPECT_EQ(LoadCode(path), 5) << v.ext << ": two nodes more than present";
  }
}

TEST(NTv2Damage, ScrambledBytesNeverCrash) {
  ScratchDir dir;
  const std::string whole = SmallRawGrid().Binary();
  uint32_t state = 12345;
  int loaded = 0;
  for (int round = 0; round < 400; ++round) {
    std::string b = whole;
    for (int k = 0; k < 4; ++k) {
      state = state * 1664525u + 1013904223u;
      b[state % b.size()] = static_cast<char>(state >> 24);
    }
    WriteBytes(dir / "s.gsb", b);
    TGeoGrid g;
    g.SetFileName(dir / "s.gsb");
    // Whatever loaded, interpolation stays inside its arrays and gives numbers; a refused file
    // leaves the point where it was.
    const TLonLat p = InRadians({11, 50.5, 0});
    TGridCursor cursor;
    const TLonLat there = g.ShiftForward(p, cursor);
    TLonLat back;
    const TBackwardShift outcome = g.ShiftBackward(p, cursor, back);
    EXPECT_TRUE(std::isfinite(there.Lon) && std::isfinite(there.Lat) && std::isfinite(back.Lon) &&
                std::isfinite(back.Lat))
        << "round " << round << " load code " << g.LoadResult();
    if (g.LoadResult() != 0) {
      EXPECT_NEAR(there.Lon, p.Lon, 1e-18) << round;
      EXPECT_NEAR(there.Lat, p.Lat, 1e-18) << round;
      EXPECT_EQ(outcome, TBackwardShift::kOutside) << round;
      EXPECT_EQ(back.Lat, p.Lat) << round;
    } else {
      ++loaded;
    }
  }
  // Both outcomes occur: some scrambles hit only shift values, others a header the loader refuses.
  EXPECT_GT(loaded, 0);
  EXPECT_LT(loaded, 400);
}

// ---------------------------------------------------------------------------------------------
// Writers.

TEST(NTv2Writing, ResultCodesAndLayoutByExtension) {
  ScratchDir dir;
  TGeoGrid g = BuildEastPositive({kParent});
  EXPECT_EQ(g.SaveToASCII(""), kGridSaveEmptyName);
  EXPECT_EQ(g.SaveToBinary(""), kGridSaveEmptyName);
  EXPECT_EQ(g.SaveToASCII(dir / "x.gsb"), kGridSaveBadExtension);
  // The extension is checked before the file is created, so a refused name leaves nothing on the
  // disk.
  EXPECT_FALSE(std::filesystem::exists(dir / "x.gsb"));
  EXPECT_EQ(g.SaveToBinary(dir / "x.gst"), kGridSaveBadExtension);
  // The same missing folder gives different codes: the text writer reports a failed write, the
  // binary writer a failed creation.
  EXPECT_EQ(g.SaveToASCII(dir / "missing-folder/x.gst"), kGridSaveWriteFailed);
  EXPECT_EQ(g.SaveToBinary(dir / "missing-folder/x.gsu"), kGridSaveCreateFailed);

  ASSERT_EQ(g.SaveToASCII(dir / "UP.GST"), kGridSaved);
  EXPECT_EQ(g.FileName(), dir / "UP.GST");
  const std::string text = ReadBytes(dir / "UP.GST");
  // The order of the two limits depends on the layout: an east-positive text has W_LONG first, a
  // west-positive one E_LONG first with both values negated. A result below npos means that the
  // text was found.
  EXPECT_LT(text.find("W_LONG   36000.0\r\nE_LONG   43200.0\r\n"), std::string::npos);
  EXPECT_NE(text.find("GS_TYPE  SECONDS \r\n"), std::string::npos);
  // An accuracy of -1 (every fifth node here) is written as 0.0 in text, kept in binary.
  EXPECT_NE(text.find(" 0.0\r\n"), std::string::npos);
  ASSERT_EQ(g.SaveToBinary(dir / "b.gsu"), kGridSaved);
  // Saving as text makes the new path the grid's own name, while saving as binary leaves the name
  // alone.
  EXPECT_EQ(g.FileName(), dir / "UP.GST");
  TGeoGrid back;
  ASSERT_EQ(LoadCode(dir / "b.gsu", &back), 0);
  EXPECT_EQ(back.getSubFile(1)->AVals[0].Long_A, -1.0f);

  ASSERT_EQ(g.SaveToASCII(dir / "w.gsa"), kGridSaved);
  const std::string west = ReadBytes(dir / "w.gsa");
  EXPECT_LT(west.find("E_LONG   -43200.0\r\nW_LONG   -36000.0\r\n"), std::string::npos);
}

TEST(NTv2Writing, ShortTextsArePaddedToEightBytes) {
  ScratchDir dir;
  TGeoGrid g = BuildEastPositive({kParent});
  TORec o = g.GridParams();
  o.Version = "V1";
  o.System_T = "";
  g.SetGridParams(o);
  g.getSubFile(1)->SRec.Sub_Name = "A";
  ASSERT_EQ(g.SaveToBinary(dir / "p.gsb"), kGridSaved);
  // 11 overview records, 11 header records and 15 nodes of 16 bytes, plus 8 for the closing key,
  // which the writer leaves without a value: 600 bytes.
  EXPECT_EQ(ReadBytes(dir / "p.gsb").size(), 16u * (11 + 11 + 15) + 8);
  TGeoGrid back;
  ASSERT_EQ(LoadCode(dir / "p.gsb", &back), 0);
  EXPECT_EQ(back.GridParams().Version, "V1      ");
  EXPECT_EQ(back.getSubFile(1)->SRec.Sub_Name, "A       ");
  ASSERT_EQ(g.SaveToASCII(dir / "p.gsa"), kGridSaved);
  ASSERT_EQ(LoadCode(dir / "p.gsa", &back), 0);
  EXPECT_EQ(back.GridParams().System_T, "        ");
}

// Every written variant reads back to the same forward and backward shifts everywhere.
void ExpectSameShifts(const TGeoGrid& a, const TGeoGrid& b, const std::vector<std::pair<double, double>>& points,
                      const std::string& what) {
  for (const auto& [lat, lon] : points) {
    const TLonLat fa = ForwardDeg(a, {lon, lat, 0}), fb = ForwardDeg(b, {lon, lat, 0});
    ASSERT_NEAR(fa.Lon, fb.Lon, 1e-11) << what << " at " << lat << " " << lon;
    ASSERT_NEAR(fa.Lat, fb.Lat, 1e-11) << what << " at " << lat << " " << lon;
    const TBackward ta = BackwardDeg(a, {lon, lat, 0}), tb = BackwardDeg(b, {lon, lat, 0});
    ASSERT_EQ(ta.outcome, tb.outcome) << what << " at " << lat << " " << lon;
    ASSERT_NEAR(ta.point.Lon, tb.point.Lon, 1e-11) << what << " at " << lat << " " << lon;
    ASSERT_NEAR(ta.point.Lat, tb.point.Lat, 1e-11) << what << " at " << lat << " " << lon;
  }
}

// Points inside and on the limits of every sub-grid, east-positive degrees.
std::vector<std::pair<double, double>> SamplePoints(const TGeoGrid& g, int perSubGrid) {
  std::vector<std::pair<double, double>> pts;
  uint32_t state = 7;
  auto uniform = [&] {
    // The low bits of such a generator are its weakest, so they are dropped; the upper 24 divided
    // by 2^24 give a number from 0 up to but not including 1.
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / double(1 << 24);
  };
  for (const auto& sub : g.Grid().SubFiles) {
    const TSRec& r = sub.SRec;
    double w = r.W_Long, e = r.E_Long;
    // West-positive limits are negated to get east-positive degrees: W_LONG -36000 becomes 10°E.
    // Without this the points would fall outside the grid and the comparison would pass without
    // testing a shift.
    if (g.GeoGridFormat() == ggfWestPositive) std::tie(w, e) = std::pair(-r.W_Long, -r.E_Long);
    const double s = r.S_Lat / 3600, n = r.N_Lat / 3600;
    w /= 3600;
    e /= 3600;
    for (int k = 0; k < perSubGrid; ++k) pts.push_back({s + (n - s) * uniform(), w + (e - w) * uniform()});
    // Adds the four corners and the middles of the eastern and northern limits, which random
    // points practically never hit and where reversed node order or an excluded limit would show.
    pts.insert(pts.end(), {{s, w}, {n, e}, {n, w}, {s, e}, {(s + n) / 2, e}, {n, (w + e) / 2}});
  }
  return pts;
}

TEST(NTv2Writing, BuiltGridRoundTripsThroughEveryVariant) {
  ScratchDir dir;
  // The child is denser and its surfaces differ clearly from the parent's, so a file that mixed up
  // the two sub-grids or their extents gives other shifts inside it.
  const SubSpec child{"CHILD", 50.25, 50.75, 10.5, 11.0, 0.25, 0.25, {2, -1e-5, 1e-5}, {-3, 2e-5, 1e-5}};
  TGeoGrid g = BuildEastPositive({kParent, child});
  const auto points = SamplePoints(g, 60);
  for (const char* ext : {".gsa", ".gst", ".gsu", ".gsb"}) {
    const std::string path = dir / (std::string("r") + ext);
    // The fourth character tells the kinds apart: .gsa and .gst are text, .gsu and .gsb binary.
    const int rc = (ext[3] == 'a' || ext[3] == 't') ? g.SaveToASCII(path) : g.SaveToBinary(path);
    ASSERT_EQ(rc, kGridSaved) << ext;
    TGeoGrid back;
    ASSERT_EQ(LoadCode(path, &back), 0) << ext;
    ExpectSameShifts(g, back, points, ext);
    // Written again from the loaded grid in every other variant: still the same shifts.
    for (const char* ext2 : {".gsa", ".gst", ".gsu", ".gsb"}) {
      const std::string path2 = dir / (std::string("again") + ext2);
      const int rc2 = (ext2[3] == 'a' || ext2[3] == 't') ? back.SaveToASCII(path2) : back.SaveToBinary(path2);
      ASSERT_EQ(rc2, kGridSaved);
      TGeoGrid again;
      ASSERT_EQ(LoadCode(path2, &again), 0);
      // The comparison is with the first grid, not the one loaded in between, so losses from both
      // rounds of writing have to stay within the tolerance together.
      ExpectSameShifts(g, again, points, std::string(ext) + " then " + ext2);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Real grids of Debian's proj-data against PROJ, and through every variant.

const char* const kRealGrids[] = {"BETA2007.gsb", "ntf_r93.gsb", "nzgd2kgrid0005.gsb", "CHENYX06.gsb"};

TEST(NTv2RealGrids, ForwardShiftsAgreeWithProj) {
  const auto table = testing::ReadFixtureTable(testing::FixturePath("grids/ntv2_shifts.csv"));
  ASSERT_GT(table.cells.size(), 90u);
  for (const char* name : kRealGrids) {
    PELORIN_REQUIRE_PROJ_FILE(path, name);
    TGeoGrid g;
    ASSERT_EQ(LoadCode(path, &g), 0) << name;
    int checked = 0;
    for (const auto& r : table.cells) {
      if (r[0] != name) continue;
      const TLonLat out = ForwardDeg(g, {testing::ToLD(r[2]), testing::ToLD(r[1]), 0});
      EXPECT_NEAR(out.Lat, testing::ToLD(r[3]), 1e-9) << name << " " << r[1] << " " << r[2];
      EXPECT_NEAR(out.Lon, testing::ToLD(r[4]), 1e-9) << name << " " << r[1] << " " << r[2];
      ++checked;
    }
    EXPECT_GT(checked, 20) << name;
  }
}

// PROJ keeps the node shifts as 32-bit floats in radians, which moves its results by up to about
// 1e-10 degree (forward as backward) from those of the file's own values.
constexpr double kProjFloatNodes = 2.5e-10;

// The forward shift of `source` (radians) misses `target` by at most the iteration's tolerance.
void ExpectForwardMeets(const TGeoGrid& g, const TLonLat& source, const TLonLat& target) {
  TGridCursor cursor;
  const TLonLat f = g.ShiftForward(source, cursor);
  EXPECT_LE(std::hypot(f.Lon - target.Lon, f.Lat - target.Lat), kBackwardShiftTolerance);
}

// The iterated backward shift against PROJ's inverse (tests/reference/make_ntv2_shifts.sh), on
// points given in degrees and on the same points in radians. Off New Zealand's coasts one
// correction step would leave up to 1e-9 degree.
TEST(NTv2RealGrids, BackwardShiftsAgreeWithProj) {
  const auto table = testing::ReadFixtureTable(testing::FixturePath("grids/ntv2_inverse_shifts.csv"));
  ASSERT_GT(table.cells.size(), 90u);
  for (const char* name : kRealGrids) {
    PELORIN_REQUIRE_PROJ_FILE(path, name);
    TGeoGrid g;
    ASSERT_EQ(LoadCode(path, &g), 0) << name;
    int checked = 0;
    for (const auto& r : table.cells) {
      if (r[0] != name) continue;
      SCOPED_TRACE(std::string(name) + " " + r[1] + " " + r[2]);
      const TLonLat target{testing::ToLD(r[2]), testing::ToLD(r[1]), 0};
      const TBackward back = BackwardDeg(g, target);
      ASSERT_EQ(back.outcome, TBackwardShift::kShifted);
      EXPECT_NEAR(back.point.Lat, testing::ToLD(r[3]), kProjFloatNodes);
      EXPECT_NEAR(back.point.Lon, testing::ToLD(r[4]), kProjFloatNodes);
      TGridCursor cursor;
      TLonLat source;
      ASSERT_EQ(g.ShiftBackward(InRadians(target), cursor, source), TBackwardShift::kShifted);
      EXPECT_NEAR(RadToDeg(source.Lat), testing::ToLD(r[3]), kProjFloatNodes);
      EXPECT_NEAR(RadToDeg(source.Lon), testing::ToLD(r[4]), kProjFloatNodes);
      ExpectForwardMeets(g, source, InRadians(target));
      ++checked;
    }
    EXPECT_GE(checked, 20) << name;
  }
}

// A grid whose shifts jump by a twelfth of the spacing from node to node, and a sub-grid where the
// iteration swings for ever (tests/reference/make_steep_grid.py): where PROJ converges the
// result is PROJ's (one correction step would leave up to 9 cm), where PROJ refuses the point so
// does the backward shift.
TEST(NTv2Backward, IteratesWhereShiftsChangeFastAndGivesUpWhereTheyDoNotSettle) {
  const auto table = testing::ReadFixtureTable(testing::FixturePath("grids/steep_inverse_shifts.csv"));
  ASSERT_GE(table.cells.size(), 17u);
  TGeoGrid g;
  ASSERT_EQ(LoadCode(testing::FixturePath("grids/steep.gsb"), &g), 0);
  int converged = 0, refused = 0;
  for (const auto& r : table.cells) {
    SCOPED_TRACE(r[0] + " " + r[1]);
    const TLonLat target{testing::ToLD(r[1]), testing::ToLD(r[0]), 0};
    // The forward shift, as a check on the fixture's grid (PROJ's float radians hold the swing's
    // shifts of up to 0.42 degree to 4e-9 degree).
    const TLonLat f = ForwardDeg(g, target);
    EXPECT_NEAR(f.Lat, testing::ToLD(r[4]), 5e-9);
    EXPECT_NEAR(f.Lon, testing::ToLD(r[5]), 5e-9);
    const TBackward back = BackwardDeg(g, target);
    TGridCursor cursor;
    TLonLat source;
    const TBackwardShift inRadians = g.ShiftBackward(InRadians(target), cursor, source);
    if (r[2] == "none") {
      ++refused;
      EXPECT_EQ(back.outcome, TBackwardShift::kNotConverged);
      EXPECT_EQ(inRadians, TBackwardShift::kNotConverged);
      EXPECT_EQ(source.Lat, InRadians(target).Lat) << "no source point: the point itself";
      continue;
    }
    ++converged;
    ASSERT_EQ(back.outcome, TBackwardShift::kShifted);
    ASSERT_EQ(inRadians, TBackwardShift::kShifted);
    // Shifts of about 1" in float radians: PROJ within 2e-11 degree.
    EXPECT_NEAR(back.point.Lat, testing::ToLD(r[2]), 5e-11);
    EXPECT_NEAR(back.point.Lon, testing::ToLD(r[3]), 5e-11);
    EXPECT_NEAR(RadToDeg(source.Lat), testing::ToLD(r[2]), 5e-11);
    EXPECT_NEAR(RadToDeg(source.Lon), testing::ToLD(r[3]), 5e-11);
    ExpectForwardMeets(g, source, InRadians(target));
  }
  EXPECT_GE(converged, 14);
  EXPECT_EQ(refused, 3);
}

// Where the backward shift ends, on a grid built here: a first guess outside every sub-grid takes
// the point as outside (returned unchanged, counted so by the callers); shifts that grow faster
// than the position send a later guess out of the grid, and shifts that change exactly as fast
// swing between two guesses: neither gives a point.
TEST(NTv2Backward, OutsideFirstGuessAndGuessesThatDoNotSettle) {
  TGeoGrid g = BuildEastPositive({kParent});
  // kParent's latitude shift is about +3" on its southern limit: the first guess lies south of it.
  const TLonLat onLimit{11.0, 50.0, 3};
  const TBackward limit = BackwardDeg(g, onLimit);
  EXPECT_EQ(limit.outcome, TBackwardShift::kOutside);
  EXPECT_NEAR(limit.point.Lat, 50.0, 1e-13);
  EXPECT_NEAR(limit.point.Lon, 11.0, 1e-13);
  TGridCursor cursor;
  TLonLat source;
  EXPECT_EQ(g.ShiftBackward(InRadians(onLimit), cursor, source), TBackwardShift::kOutside);
  EXPECT_EQ(cursor.subFile, 0);
  EXPECT_EQ(source.Lat, InRadians(onLimit).Lat);
  EXPECT_EQ(source.H, 3);
  // Latitude shifts of k times the distance north of 50.5 deg N (arc-seconds per arc-second).
  for (const double k : {1.5, 1.0}) {
    SCOPED_TRACE(k);
    const SubSpec fast{"FAST", 50, 51, 10, 12, 0.1, 0.1, {-k * 50.5 * 3600, k, 0}, {0, 0, 0}};
    const TGeoGrid steep = BuildEastPositive({fast});
    EXPECT_EQ(BackwardDeg(steep, {11.0, 50.6, 0}).outcome, TBackwardShift::kNotConverged);
    EXPECT_EQ(steep.ShiftBackward(InRadians({11.0, 50.6, 0}), cursor, source), TBackwardShift::kNotConverged);
  }
  // A twentieth as fast: it settles, in more steps than on real grids (one leaves 1.3 m here).
  const SubSpec slower{"SLOWER", 50, 51, 10, 12, 0.1, 0.1, {-0.05 * 50.5 * 3600, 0.05, 0}, {0, 0, 0}};
  const TGeoGrid settles = BuildEastPositive({slower});
  ASSERT_EQ(settles.ShiftBackward(InRadians({11.0, 50.6, 0}), cursor, source), TBackwardShift::kShifted);
  // y + (y - 50.5 deg) / 20 = 50.6 deg.
  EXPECT_NEAR(RadToDeg(source.Lat), 50.5L + 0.1L / 1.05L, 1e-11);
  EXPECT_NEAR(RadToDeg(source.Lon), 11.0L, 1e-13);
}

TEST(NTv2RealGrids, EveryVariantReadsBackTheSameShifts) {
  ScratchDir dir;
  for (const char* name : kRealGrids) {
    PELORIN_REQUIRE_PROJ_FILE(path, name);
    TGeoGrid original;
    ASSERT_EQ(LoadCode(path, &original), 0) << name;
    const auto points = SamplePoints(original, 300);
    for (const char* ext : {".gsa", ".gst", ".gsu", ".gsb"}) {
      const std::string out = dir / (std::string("copy") + ext);
      const int rc = (ext[3] == 'a' || ext[3] == 't') ? original.SaveToASCII(out) : original.SaveToBinary(out);
      ASSERT_EQ(rc, kGridSaved) << name << ext;
      TGeoGrid back;
      ASSERT_EQ(LoadCode(out, &back), 0) << name << ext;
      ExpectSameShifts(original, back, points, std::string(name) + " as " + ext);
      if (std::string(ext) == ".gsu") {
        // The compressed variant is the .gsu bytes as one zlib stream.
        WriteBytes(dir / "copy.gzu", Deflated(ReadBytes(out)));
        TGeoGrid packed;
        ASSERT_EQ(LoadCode(dir / "copy.gzu", &packed), 0) << name;
        ExpectSameShifts(original, packed, points, std::string(name) + " as .gzu");
      }
    }
  }
}

// The big-endian form of a little-endian binary grid: counts (in a value's first four bytes),
// reals and node floats byte-swapped, keywords and texts as they are.
std::string BigEndianCopy(const std::string& le) {
  std::string b = le;
  auto swap = [&](size_t at, size_t n) {
    std::reverse(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
  };
  const std::vector<std::string> counts = {"NUM_OREC", "NUM_SREC", "NUM_FILE", "GS_COUNT"};
  const std::vector<std::string> texts = {"GS_TYPE ", "VERSION ", "SYSTEM_F", "SYSTEM_T", "SUB_NAME",
                                          "PARENT  ", "CREATED ", "UPDATED ", "END     "};
  size_t at = 0;
  while (at + 16 <= b.size()) {
    const std::string key = UpperAscii(b.substr(at, 8));
    if (std::find(counts.begin(), counts.end(), key) != counts.end()) {
      int32_t count = 0;
      std::memcpy(&count, b.data() + at + 8, 4);
      swap(at + 8, 4);
      at += 16;
      if (key == "GS_COUNT") {
        for (size_t k = 0; k < static_cast<size_t>(count) * 4; ++k) swap(at + 4 * k, 4);
        at += static_cast<size_t>(count) * 16;
      }
      continue;
    }
    if (std::find(texts.begin(), texts.end(), key) == texts.end()) swap(at + 8, 8);
    at += 16;
  }
  return b;
}

TEST(NTv2Reading, BigEndianFilesReadAsTheirLittleEndianTwins) {
  ScratchDir dir;
  std::vector<std::pair<std::string, std::string>> grids = {{"small", SmallRawGrid().Binary()}};
  const std::string beta = "/usr/share/proj/BETA2007.gsb";
  // The real grid is an addition where it is installed; the small one keeps the test useful
  // without it, so nothing is skipped.
  if (std::filesystem::exists(beta)) grids.emplace_back("BETA2007", ReadBytes(beta));
  for (const auto& [name, le] : grids) {
    WriteBytes(dir / "le.gsb", le);
    const std::string be = BigEndianCopy(le);
    ASSERT_NE(be, le);
    WriteBytes(dir / "be.gsb", be);
    WriteBytes(dir / "be.gzu", Deflated(be));
    TGeoGrid little, big, packed;
    ASSERT_EQ(LoadCode(dir / "le.gsb", &little), 0) << name;
    ASSERT_EQ(LoadCode(dir / "be.gsb", &big), 0) << name;
    ASSERT_EQ(LoadCode(dir / "be.gzu", &packed), 0) << name;
    // A count read in the wrong byte order would be 11 · 2^24 = 184549376.
    EXPECT_EQ(big.GridParams().Num_ORec, 11) << name;
    EXPECT_EQ(big.GridParams().Major_F, little.GridParams().Major_F) << name;
    ASSERT_EQ(big.SubFileCount(), little.SubFileCount()) << name;
    EXPECT_EQ(big.getSubFile(1)->SRec.GS_Count, little.getSubFile(1)->SRec.GS_Count) << name;
    const auto points = SamplePoints(little, 50);
    ExpectSameShifts(little, big, points, name + " big-endian");
    // The .gzu variant holds east-positive limits: only that it reads the same nodes matters here.
    EXPECT_EQ(packed.getSubFile(1)->SVals.back().Lat_S, little.getSubFile(1)->SVals.back().Lat_S) << name;
  }
}

TEST(NTv2RealGrids, RewritingAsGsbKeepsTheFileByteForByteUpToTheEnd) {
  ScratchDir dir;
  PELORIN_REQUIRE_PROJ_FILE(path, "BETA2007.gsb");
  TGeoGrid g;
  ASSERT_EQ(LoadCode(path, &g), 0);
  ASSERT_EQ(g.SaveToBinary(dir / "same.gsb"), kGridSaved);
  const std::string a = ReadBytes(path), b = ReadBytes(dir / "same.gsb");
  // Texts come back upper-cased ("NTV2.0"); everything else is the same bytes.
  ASSERT_EQ(a.size() - 8, b.size());
  // The written file stops after the END key and is eight bytes shorter than the original, so just
  // the part both have is compared.
  EXPECT_EQ(UpperAscii(a.substr(0, b.size())), UpperAscii(b));
}

// ---------------------------------------------------------------------------------------------
// Sub-grids across the antimeridian.

// Longitude differences taken round the circle, in degrees.
double TurnDifference(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// A sub-grid held east-positive from 184 deg W to 176 deg W covers 176 deg E to 180 deg as the same
// meridians one turn round; node values linear in the in-grid longitude make the expected shift
// exact at any point.
TEST(NTv2Antimeridian, ASubGridPast180ShiftsPointsOnBothSides) {
  const SubSpec across{"ACROSS", 50, 54, -184, -176, 0.5, 0.5, {0.5, 1e-5, 2e-5}, {-1.0, 3e-5, -1e-5}};
  TGeoGrid east = BuildEastPositive({across});
  ScratchDir dir;
  ASSERT_EQ(east.SaveToBinary(dir / "across.gsb"), kGridSaved);
  TGeoGrid west;
  ASSERT_EQ(LoadCode(dir / "across.gsb", &west), 0);
  ASSERT_EQ(west.GeoGridFormat(), ggfWestPositive);
  const struct {
    double lat, lon, lonInGrid;  // degrees, positive east
  } cases[] = {{52.2, 179.0, -181.0}, {52.2, 180.0, -180.0}, {52.2, -180.0, -180.0}, {51.3, -179.25, -179.25},
               {53.9, 176.0, -184.0}, {50.1, 176.5, -183.5}, {51.7, 539.0, -181.0},  {51.7, -541.0, -181.0}};
  for (TGeoGrid* g : {&east, &west}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << (g == &east ? "east-positive " : ".gsb ") << c.lat << " " << c.lon);
      const TGridShift found = LookupAt(*g, c.lat, c.lon);
      const T2D s = found.shifts;
      ASSERT_EQ(found.subFile, 1);
      // The grid's own shifts: a .gsb holds longitude shifts positive west.
      const double eastward = g == &east ? s.Y : -s.Y;
      const double lonShift = across.lonShift.At(c.lat * 3600, c.lonInGrid * 3600);
      EXPECT_NEAR(s.X, across.latShift.At(c.lat * 3600, c.lonInGrid * 3600), 5e-7);
      EXPECT_NEAR(eastward, lonShift, 5e-7);
      // The shifted point stays on the point's own turn.
      const TLonLat f = ForwardDeg(*g, {c.lon, c.lat, 0});
      EXPECT_NEAR(f.Lon, c.lon + lonShift / 3600, 1e-10);
      const TBackward back = BackwardDeg(*g, f);
      ASSERT_EQ(back.outcome, TBackwardShift::kShifted);
      EXPECT_NEAR(back.point.Lon, c.lon, 1e-10);
      EXPECT_NEAR(back.point.Lat, c.lat, 1e-10);
    }
    // The meridians the sub-grid does not reach stay outside it, on either turn.
    for (const double lon : {175.9, -175.9, 535.9, -184.1}) {
      EXPECT_EQ(SelectedAt(*g, 52, lon), 0) << lon;
    }
  }
}

// The fixture grid (written by tests/reference/make_antimeridian_grid.py, limits 176 deg W to
// 184 deg W west-positive) against PROJ's hgridshift, forward and inverse, on both sides of 180 deg.
TEST(NTv2Antimeridian, FixtureGridAgreesWithProjOnBothSides) {
  const auto table = testing::ReadFixtureTable(testing::FixturePath("grids/antimeridian_shifts.csv"));
  ASSERT_GE(table.cells.size(), 16u);
  TGeoGrid g;
  ASSERT_EQ(LoadCode(testing::FixturePath("grids/antimeridian.gsb"), &g), 0);
  ScratchDir dir;
  TGeoGrid text;  // the same grid through the text writer and reader
  ASSERT_EQ(g.SaveToASCII(dir / "across.gst"), kGridSaved);
  ASSERT_EQ(LoadCode(dir / "across.gst", &text), 0);
  for (const TGeoGrid* grid : {&g, &text}) {
    for (const auto& r : table.cells) {
      SCOPED_TRACE(r[0] + " " + r[1]);
      const double lat = static_cast<double>(testing::ToLD(r[0])), lon = static_cast<double>(testing::ToLD(r[1]));
      EXPECT_NE(SelectedAt(*grid, lat, lon), 0);
      const TLonLat f = ForwardDeg(*grid, {lon, lat, 0});
      EXPECT_NEAR(static_cast<double>(f.Lat), static_cast<double>(testing::ToLD(r[2])), 1e-9);
      EXPECT_NEAR(TurnDifference(static_cast<double>(f.Lon), static_cast<double>(testing::ToLD(r[3]))), 0, 1e-9);
      const TBackward i = BackwardDeg(*grid, {lon, lat, 0});
      ASSERT_EQ(i.outcome, TBackwardShift::kShifted);
      EXPECT_NEAR(static_cast<double>(i.point.Lat), static_cast<double>(testing::ToLD(r[4])), 1e-9);
      EXPECT_NEAR(TurnDifference(static_cast<double>(i.point.Lon), static_cast<double>(testing::ToLD(r[5]))), 0, 1e-9);
    }
  }
}

}  // namespace
}  // namespace pelorin
