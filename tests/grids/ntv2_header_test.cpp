#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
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
  g.SetGridParams({.Num_ORec = 0,
                   .Num_SRec = 0,
                   .Num_File = 1,
                   .GS_TYPE = "",
                   .Version = "VERSION1",
                   .System_F = "FROMSYS ",
                   .System_T = "TOSYS   ",
                   .Major_F = 6378137.5,
                   .Minor_F = 6356752.25,
                   .Major_T = 6378245.75,
                   .Minor_T = 6356863.125});
  g.CreateSubFiles();
  g.CreateSubFile(1, {.Sub_Name = "SUBNAME ",
                      .Parent = "PARENTNM",
                      .Created = "20240101",
                      .Updated = "20250202",
                      .S_Lat = 180000,
                      .N_Lat = 180030,
                      .E_Long = 36060,
                      .W_Long = 36000,
                      .Lat_Inc = 30,
                      .Long_Inc = 60,
                      .GS_Count = 4});
  return g;
}

auto Fields(const TORec& o) {
  return std::tuple(o.Num_ORec, o.Num_SRec, o.Num_File, o.GS_TYPE, o.Version, o.System_F, o.System_T, o.Major_F,
                    o.Minor_F, o.Major_T, o.Minor_T);
}
auto Fields(const TSRec& s) {
  return std::tuple(s.Sub_Name, s.Parent, s.Created, s.Updated, s.S_Lat, s.N_Lat, s.E_Long, s.W_Long, s.Lat_Inc,
                    s.Long_Inc, s.GS_Count);
}

TEST(NTv2Header, EveryFieldReadsBackFromEveryLayout) {
  TempDir dir;
  const TGeoGrid held = GridWithDistinctHeader();
  // Written: counts 11, 11 and the sub-grids held, the unit arc-seconds.
  TORec o = held.GridParams();
  o.Num_ORec = o.Num_SRec = 11;
  o.GS_TYPE = "SECONDS ";
  for (const char* name : {"h.gst", "h.gsa", "h.gsu", "h.gsb"}) {
    TGeoGrid g = GridWithDistinctHeader();
    const std::string path = dir.File(name);
    const bool ascii = path.ends_with(".gst") || path.ends_with(".gsa");
    ASSERT_EQ(ascii ? g.SaveToASCII(path) : g.SaveToBinary(path), kGridSaved) << name;
    TGeoGrid back;
    back.SetFileName(path);
    ASSERT_EQ(back.LoadResult(), kGridLoaded) << name;
    EXPECT_EQ(Fields(back.GridParams()), Fields(o)) << name;
    ASSERT_EQ(back.SubFileCount(), 1) << name;
    // A west-positive file holds both longitude limits negated.
    TSRec s = held.Grid().SubFiles[0].SRec;
    if (back.GeoGridFormat() == ggfWestPositive) {
      s.E_Long = -s.E_Long;
      s.W_Long = -s.W_Long;
    }
    EXPECT_EQ(Fields(back.Grid().SubFiles[0].SRec), Fields(s)) << name;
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
  const std::vector<std::string> expected = {"NUM_OREC 11",          "NUM_SREC 11",
                                             "NUM_FILE 1",           "GS_TYPE  SECONDS ",
                                             "VERSION  VERSION1",    "SYSTEM_F FROMSYS ",
                                             "SYSTEM_T TOSYS   ",    "MAJOR_F  6378137.500",
                                             "MINOR_F  6356752.250", "MAJOR_T  6378245.750",
                                             "MINOR_T  6356863.125", "SUB_NAME SUBNAME ",
                                             "PARENT   PARENTNM",    "CREATED  20240101",
                                             "UPDATED  20250202",    "S_LAT    180000.0",
                                             "N_LAT    180030.0",    "W_LONG   36000.0",
                                             "E_LONG   36060.0",     "LAT_INC  30.0",
                                             "LONG_INC 60.0",        "GS_COUNT 4"};
  for (const auto& line : expected) EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

}  // namespace
}  // namespace pelorin
