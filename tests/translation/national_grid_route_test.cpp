// SK-42 to UCS-2000 through the national grid "UkrGrid.gzu", and without it. The grid is a small
// synthetic one written by the project's own NTv2 writer (.gsu bytes packed as one zlib stream).
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "grids/ntv2.h"
#include "grids/shared_tables.h"
#include "support/languages.h"
#include "support/message_sink.h"
#include "support/paths.h"
#include "tests/common/run_cli.h"
#include "tests/common/text_checks.h"
#include "tests/common/temp_dir.h"
#include "translation/datum_pair.h"
#include "translation/prepared_conversion.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

const std::string kShippedCatalogue = std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini";
constexpr int kSk42Gk6 = 1, kUcs2000Gk6 = 4;
// The grid's constant shift, arc-seconds (longitude positive east, as .gsu holds it).
constexpr float kLatShift = 1.5f, kLonShift = -2.25f;

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// A 3 x 3 node grid over 49..51 N, 26..28 E with the same shift at every node, as UkrGrid.gzu.
void WriteNationalGrid(const TempDir& dir) {
  TGeoGrid g;
  TORec o;
  o.Num_File = 1;
  o.GS_TYPE = "SECONDS ";
  g.SetGridParams(o);
  g.CreateSubFiles();
  TSRec r;
  r.S_Lat = 49 * 3600;
  r.N_Lat = 51 * 3600;
  r.W_Long = 26 * 3600;
  r.E_Long = 28 * 3600;
  r.Lat_Inc = r.Long_Inc = 3600;
  r.GS_Count = 9;
  g.CreateSubFile(1, r);
  for (auto& v : g.getSubFile(1)->SVals) v = {kLatShift, kLonShift};
  ASSERT_EQ(g.SaveToBinary(dir.File("grid.gsu")), kGridSaved);
  const std::string gsu = ReadAll(dir.File("grid.gsu"));
  uLongf size = compressBound(gsu.size());
  std::string packed(size, '\0');
  ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(gsu.data()),
                      gsu.size(), 9),
            Z_OK);
  packed.resize(size);
  std::ofstream(dir.File("UkrGrid.gzu"), std::ios::binary) << packed;
}

class NationalGridRoute : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = ProgramFolder();
    ResetLanguageState();
    // The program folder as shipped: the catalogue's WGS 84 rows name the EGM96 geoid beside it.
    for (const char* name : {"Geoids.ini", "WW15MGH.DAC"})
      std::filesystem::copy_file(std::string(PELORIN_BIN_DIR) + "/" + name, dir_.File(name));
    SetupFolders(dir_.Path(), nullptr);
    SetCatalogueFileOverride(kShippedCatalogue);
    LoadDatumCatalogue();
    ClearSharedTables();
    CreateReferenceDatums();
  }
  void TearDown() override {
    SetCatalogueFileOverride("");
    ReleaseSharedTables();
    SetupFolders(before_, nullptr);
  }
  // SK-42 Gauss-Krüger 6 -> UCS-2000 Gauss-Krüger 6, both sides `type` (degrees or grid, north first).
  void Sides(TPointTranslator& t, uint8_t type) {
    t.Side(sideSource).SetDatumNumber(kSk42Gk6);
    t.Side(sideDest).SetDatumNumber(kUcs2000Gk6);
    for (TSide which : {sideSource, sideDest})
      t.Side(which).SetCodes(
          {.type = type, .order = coNorthEast, .angle = afDegrees, .xyUnits = luMetre, .zUnits = luMetre});
  }
  TempDir dir_;
  std::string before_;
  RecordingMessageSink sink_;
  ScopedMessageSink scope_{&sink_};
};

TEST_F(NationalGridRoute, WithTheGridThePointMovesByTheGridShift) {
  WriteNationalGrid(dir_);
  TPointTranslator t;
  Sides(t, ctGeographic);
  EXPECT_TRUE(PrepareDatumPair(t));
  EXPECT_TRUE(sink_.shown.empty());
  t.SetSourcePointText("P 50.25 27.5 100");
  ASSERT_EQ(t.LastPoint().error, errNone);
  // The UCS-2000 set is applied on both sides and cancels; what is left is the grid's shift.
  EXPECT_NEAR(t.LastPoint().dest.X, 50.25L + kLatShift / 3600.0L, 1e-9L);
  EXPECT_NEAR(t.LastPoint().dest.Y, 27.5L + kLonShift / 3600.0L, 1e-9L);
  EXPECT_NEAR(t.LastPoint().dest.Z, 100.0L, 1e-6L);
}

TEST_F(NationalGridRoute, WithoutTheGridThePointsOfThePairAreRefused) {
  TPointTranslator t;
  Sides(t, ctGrid);
  EXPECT_FALSE(PrepareDatumPair(t));
  ASSERT_EQ(sink_.shown.size(), 1u);  // the grid that did not load
  EXPECT_NE(sink_.shown[0].find("UkrGrid.gzu not loaded"), std::string::npos) << sink_.shown[0];
  EXPECT_EQ(t.ShiftGridName(sideSource), "UkrGrid.gzu");
  EXPECT_EQ(t.PrepareConversion()->Source().grid, nullptr);
  t.SetSourcePointText("P1 5540944.468 5500000 100");
  EXPECT_EQ(t.LastPoint().error, errNoModel);
  EXPECT_EQ(t.LastPoint().text, "P1 5540944.468 5500000 100");
  EXPECT_EQ(t.LastPoint().notes.source.missingGrid, 1);

  // Fetched since: the next run takes the grid.
  WriteNationalGrid(dir_);
  EXPECT_TRUE(PrepareDatumPair(t));
  t.SetSourcePointText("P1 5540944.468 5500000 100");
  EXPECT_EQ(t.LastPoint().error, errNone);
}

TEST_F(NationalGridRoute, APairThatNoLongerNeedsTheGridGivesItUp) {
  TPointTranslator t;
  Sides(t, ctGeographic);
  EXPECT_FALSE(PrepareDatumPair(t));
  t.Side(sideDest).SetDatumNumber(kSk42Gk6);  // SK-42 on both sides: no national grid
  EXPECT_TRUE(PrepareDatumPair(t));
  EXPECT_EQ(t.ShiftGridName(sideSource), "");
  t.SetSourcePointText("P 50.25 27.5 100");
  EXPECT_EQ(t.LastPoint().error, errNone);
  EXPECT_NEAR(t.LastPoint().dest.X, 50.25L, 1e-9L);
}

TEST_F(NationalGridRoute, ConvertCommandBothWays) {
  auto args = [&](const std::vector<std::string>& types) {
    std::vector<std::string> a = {"--data-dir", dir_.Path(), "--catalogue", kShippedCatalogue, "convert", "--from", "1",
                                  "--to",       "4"};
    a.insert(a.end(), types.begin(), types.end());
    return a;
  };
  const CliResult missing = RunCli(args({"--from-type", "grid", "--to-type", "grid"}),
                                   "P1 5540944.468 5500000 100\nP2 5540944.468 5500000 100\n");
  EXPECT_EQ(missing.exitCode, 1) << missing.err;
  EXPECT_EQ(CountIn(missing.err, "2 points need model UkrGrid.gzu, which did not load"), 1u) << missing.err;
  EXPECT_EQ(missing.out, "P1 5540944.468 5500000 100\nP2 5540944.468 5500000 100\n");

  WriteNationalGrid(dir_);
  const CliResult route =
      RunCli(args({"--from-type", "geo", "--from-angle", "deg", "--to-type", "geo", "--to-angle", "deg"}),
             "P 50.25 27.5 100\n");
  EXPECT_EQ(route.exitCode, 0) << route.err;
  EXPECT_EQ(route.err.find("missing"), std::string::npos) << route.err;
  const auto g = NumbersIn(route.out);
  ASSERT_EQ(g.size(), 3u) << route.out;
  EXPECT_NEAR(g[0], 50.25L + kLatShift / 3600.0L, 1e-8L);
  EXPECT_NEAR(g[1], 27.5L + kLonShift / 3600.0L, 1e-8L);
}

}  // namespace
}  // namespace pelorin
