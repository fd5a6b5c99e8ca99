#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "grids/ntv2.h"
#include "support/text_file.h"
#include "tests/common/temp_dir.h"

namespace pelorin {
namespace {

// Every header field holds a value no other field holds, so a keyword tied to the wrong field,
// a field left out or two fields swapped by a writer or a reader shows as a changed value.
TGeoGrid GridWithDistinctHeader() {
  TGeoGrid g;
  TORec o;
  o.Num_File = 1;
  o.Version = "VERSION1";
  o.System_F = "FROMSYS ";
  o.System_T = "TOSYS   ";
  o.Major_F = 6378137.5;
  o.Minor_F = 6356752.25;
  o.Major_T = 6378245.75;
  o.Minor_T = 6356863.125;
  g.SetGridParams(o);
  g.CreateSubFiles();
  TSRec r;
  r.Sub_Name = "SUBNAME ";
  r.Parent = "PARENTNM";
  r.Created = "20240101";
  r.Updated = "20250202";
  r.S_Lat = 180000;
  r.N_Lat = 180030;
  r.W_Long = 36000;
  r.E_Long = 36060;
  r.Lat_Inc = 30;
  r.Long_Inc = 60;
  r.GS_Count = 4;
  g.CreateSubFile(1, r);
  return g;
}

TEST(NTv2Header, EveryFieldReadsBackFromEveryLayout) {
  TempDir dir;
  const TGeoGrid held = GridWithDistinctHeader();
  const TORec& o = held.GridParams();
  const TSRec& s = held.Grid().SubFiles[0].SRec;
  for (const char* name : {"h.gst", "h.gsa", "h.gsu", "h.gsb"}) {
    TGeoGrid g = GridWithDistinctHeader();
    const std::string path = dir.File(name);
    const bool ascii = path.ends_with(".gst") || path.ends_with(".gsa");
    ASSERT_EQ(ascii ? g.SaveToASCII(path) : g.SaveToBinary(path), kGridSaved) << name;
    TGeoGrid back;
    back.SetFileName(path);
    ASSERT_EQ(back.LoadResult(), kGridLoaded) << name;
    const TORec& bo = back.GridParams();
    EXPECT_EQ(bo.Num_ORec, 11) << name;
    EXPECT_EQ(bo.Num_SRec, 11) << name;
    EXPECT_EQ(bo.Num_File, 1) << name;
    EXPECT_EQ(bo.GS_TYPE, "SECONDS ") << name;
    EXPECT_EQ(bo.Version, o.Version) << name;
    EXPECT_EQ(bo.System_F, o.System_F) << name;
    EXPECT_EQ(bo.System_T, o.System_T) << name;
    EXPECT_EQ(bo.Major_F, o.Major_F) << name;
    EXPECT_EQ(bo.Minor_F, o.Minor_F) << name;
    EXPECT_EQ(bo.Major_T, o.Major_T) << name;
    EXPECT_EQ(bo.Minor_T, o.Minor_T) << name;
    ASSERT_EQ(back.SubFileCount(), 1) << name;
    const TSRec& bs = back.Grid().SubFiles[0].SRec;
    EXPECT_EQ(bs.Sub_Name, s.Sub_Name) << name;
    EXPECT_EQ(bs.Parent, s.Parent) << name;
    EXPECT_EQ(bs.Created, s.Created) << name;
    EXPECT_EQ(bs.Updated, s.Updated) << name;
    EXPECT_EQ(bs.S_Lat, s.S_Lat) << name;
    EXPECT_EQ(bs.N_Lat, s.N_Lat) << name;
    // A west-positive file holds both longitude limits negated.
    const double sign = back.GeoGridFormat() == ggfWestPositive ? -1 : 1;
    EXPECT_EQ(bs.W_Long, sign * s.W_Long) << name;
    EXPECT_EQ(bs.E_Long, sign * s.E_Long) << name;
    EXPECT_EQ(bs.Lat_Inc, s.Lat_Inc) << name;
    EXPECT_EQ(bs.Long_Inc, s.Long_Inc) << name;
    EXPECT_EQ(bs.GS_Count, 4) << name;
  }
}

// The text layout ties each keyword to its value where a person can read it: a table that swapped
// two fields consistently would still read back, but not say this.
TEST(NTv2Header, EachKeywordIsWrittenWithItsOwnValue) {
  TempDir dir;
  TGeoGrid g = GridWithDistinctHeader();
  const std::string path = dir.File("h.gst");
  ASSERT_EQ(g.SaveToASCII(path), kGridSaved);
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadTextFileLines(path, lines));
  const std::vector<std::string> expected = {
      "NUM_OREC 11",         "NUM_SREC 11",         "NUM_FILE 1",         "GS_TYPE  SECONDS ",
      "VERSION  VERSION1",   "SYSTEM_F FROMSYS ",   "SYSTEM_T TOSYS   ",  "MAJOR_F  6378137.500",
      "MINOR_F  6356752.250", "MAJOR_T  6378245.750", "MINOR_T  6356863.125", "SUB_NAME SUBNAME ",
      "PARENT   PARENTNM",   "CREATED  20240101",   "UPDATED  20250202",  "S_LAT    180000.0",
      "N_LAT    180030.0",   "W_LONG   36000.0",    "E_LONG   36060.0",   "LAT_INC  30.0",
      "LONG_INC 60.0",       "GS_COUNT 4"};
  for (const auto& line : expected)
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

}  // namespace
}  // namespace pelorin
