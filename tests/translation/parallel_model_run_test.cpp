// File runs through a geoid model or an NTv2 grid on worker threads: every worker reads the one
// shared model through its own cursors and the run writes the bytes of the one-thread run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <random>

#include "geodesy/catalogue.h"
#include "grids/shared_tables.h"
#include "support/paths.h"
#include "support/text_file.h"
#include "tests/common/model_catalogue.h"
#include "tests/common/temp_dir.h"
#include "tests/common/test_files.h"
#include "translation/file_conversion.h"
#include "translation/parallel_file_run.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

// Checks that converting a point file on several threads gives the result of the one-thread run.
// Each case in kCases names a source and a destination side; the fixture puts the model files in a
// temporary folder, loads the catalogue and writes one generated point file. The test converts
// that file once on one thread to get the expected bytes and counts, then repeats it for each
// pairing of thread count and block size. The folders, the catalogue and the shared tables are
// process-wide state, so SetUp must finish before a translator is built.
const std::vector<std::string> kModelCatalogue =
    testing::ModelCatalogueRows({"[NTF]", "a=6378249.2", "f=293.4660212936269", "GridName=ntf_r93.gsb"});

// The defaults let a case name only what differs: {"WGS 84"} alone is a geographic side with
// ellipsoidal heights and no zone.
struct TModelSide {
  const char* datum;
  uint8_t type = ctGeographic;
  uint8_t height = htEllipsoidal;
  int zone = 0;
};

struct TModelRunCase {
  const char* name;
  TModelSide source, dest;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// the raw bytes of the struct.
void PrintTo(const TModelRunCase& c, std::ostream* os) { *os << c.name; }

// Each model on the side that reads it forward and on the side that reads it backward.
const TModelRunCase kCases[] = {
    {"source geoid", {"WGS 84 EGM96", ctGeographic, htOrthometric}, {"UTM", ctGrid, htEllipsoidal, 35}},
    {"destination geoid", {"WGS 84"}, {"WGS 84 EGM96", ctGeographic, htOrthometric}},
    {"source grid", {"DHDN BETA2007"}, {"UTM", ctGrid, htEllipsoidal, 32}},
    {"destination grid", {"WGS 84"}, {"DHDN BETA2007"}},
    {"reversed destination grid", {"WGS 84"}, {"UTM reverse BETA2007", ctGrid, htEllipsoidal, 32}},
    {"grid and geoid", {"NTF"}, {"WGS 84 EGM96", ctGeographic, htOrthometric}},
};

void SetSide(TGeoPointParams& side, const TModelSide& s) {
  const int32_t row = FindDatum(s.datum);
  // A fatal assertion leaves only this function, so after an unknown datum name the caller carries
  // on with the side unset and the test is already marked failed.
  ASSERT_GT(row, 0) << s.datum;
  side.SetDatumNumber(row);
  side.SetCoordType(s.type);
  side.SetAngleFormat(afDegrees);
  side.SetCoordOrder(coNorthEast);
  side.SetHMode(s.height);
  if (s.zone) side.SetZone(s.zone);
}

// Geographic points in degrees over western and central Europe, inside and outside both grids,
// neighbours often in the same geoid cell and then far apart; a few unreadable lines.
std::string ModelSource() {
  // The fixed seed repeats the same points on each run of a build, so the thresholds in the test
  // don't flicker.
  std::mt19937 random(27);
  std::uniform_real_distribution<double> lat(41, 56), lon(-6, 16), height(0, 900), step(-0.01, 0.01);
  std::string s;
  char line[128];
  double a = 47, b = 5;
  for (int i = 0; i < 6000; ++i) {
    // Every fourth point jumps anywhere in the range; the three after it each move at most 0.01
    // degrees per axis from the one before.
    if (i % 4 == 0) {
      a = lat(random);
      b = lon(random);
    } else {
      a += step(random);
      b += step(random);
    }
    std::snprintf(line, sizeof line, "P%d %.9f %.9f %.3f\r\n", i, a, b, height(random));
    s += line;
    // Hits i = 0, 997, 1994 and so on to 5982, which makes the 7 unreadable lines the test expects
    // and 6007 lines in all.
    if (i % 997 == 0) s += "not a point\r\n";
  }
  return s;
}

class ParallelModelRun : public ::testing::TestWithParam<TModelRunCase> {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    const std::string bin = PELORIN_BIN_DIR;
    // copy_file throws when its source is absent, so a missing geoid file fails the test, while a
    // missing grid is only recorded in missing.
    for (const char* f : {"Geoids.ini", "WW15MGH.DAC"}) fs::copy_file(bin + "/" + f, dir.File(f));
    for (const char* f : {"BETA2007.gsb", "ntf_r93.gsb"}) {
      const std::string shipped = std::string("/usr/share/proj/") + f;
      if (!fs::exists(shipped)) {
        missing = shipped;
        // Leaves before the catalogue and source file exist; the test body must look at missing
        // before anything else.
        return;
      }
      fs::copy_file(shipped, dir.File(f));
    }
    SetupFolders(dir.Path(), [] { return std::string(); });
    // Drops tables an earlier test in the process may have loaded, so the model count taken later
    // belongs to this case.
    ClearSharedTables();
    LoadDatumCatalogueFromLines(kModelCatalogue);
    WriteBytes(source, ModelSource());
  }
  void TearDown() override {
    ReleaseSharedTables();
    SetupFolders(".", [] { return std::string(); });
  }

  std::unique_ptr<TPointTranslator> Translator() const {
    auto t = std::make_unique<TPointTranslator>();
    SetSide(t->Side(sideSource), GetParam().source);
    SetSide(t->Side(sideDest), GetParam().dest);
    t->Mode = modeConversion;
    return t;
  }

  TempDir dir;
  std::string missing;
  // Must stay declared after dir, because members are initialised in declaration order and this
  // one calls dir.File.
  const std::string source = dir.File("source.txt");
};

TEST_P(ParallelModelRun, ThreadedRunsWriteTheBytesOfTheOneThreadRun) {
  if (!missing.empty()) {
    ASSERT_EQ(std::getenv("CI"), nullptr) << missing << " is missing (install proj-data)";
    GTEST_SKIP() << missing << " is missing (install proj-data)";
  }
  TFileConversionResult one;
  {
    TextLineReader reader;
    ASSERT_TRUE(reader.Open(source));
    auto t = Translator();
    one = ConvertPointLinesToFile(*t, reader, dir.File("one.txt"), "\r\n");
  }
  ASSERT_TRUE(one.resultWritten);
  // Without this floor, runs that all failed in the same way would still compare equal.
  ASSERT_GT(one.converted, 5000) << "the points must convert, not fail alike on every run";
  ASSERT_EQ(one.unreadable, 7);
  const TRunNotes& n = one.notes;
  // std::string makes this a comparison of text, not of pointers. The two geoid-only cases use no
  // grid and can't have points outside one.
  if (GetParam().name != std::string("source geoid") && GetParam().name != std::string("destination geoid")) {
    ASSERT_GT(n.source.outsideGrid + n.dest.outsideGrid, 0) << "the fixture must hold points outside the grid";
  }
  // Taken after the one-thread run has loaded its models; the same sum after the nine threaded
  // runs shows whether a worker loaded another copy.
  const int models = SharedGeoidCount() + SharedGridCount();
  ASSERT_GT(models, 0);
  const std::string expected = ReadBytes(dir.File("one.txt"));
  for (const int threads : {1, 2, 4}) {
    // Blocks of one line make the most hand-overs between workers, while 4096 splits the 6007
    // lines into just two blocks, fewer than the four threads of the largest run.
    for (const size_t blockLines : {size_t{1}, size_t{3}, size_t{4096}}) {
      SCOPED_TRACE(::testing::Message() << threads << " threads, blocks of " << blockLines);
      TParallelRunOptions options;
      options.threads = threads;
      options.blockLines = blockLines;
      TextLineReader reader;
      ASSERT_TRUE(reader.Open(source));
      // A new translator and a reopened reader for each run keep notes and read position from
      // carrying over.
      auto t = Translator();
      const TFileConversionResult r =
          ConvertPointLinesToFileParallel(*t, reader, dir.File("many.txt"), "\r\n", options);
      EXPECT_EQ(r.threads, threads) << "a run through a shared model converts on the threads asked for";
      EXPECT_EQ(ReadBytes(dir.File("many.txt")), expected);
      EXPECT_EQ(r.converted, one.converted);
      EXPECT_EQ(r.unreadable, one.unreadable);
      EXPECT_EQ(r.noResult, one.noResult);
      EXPECT_TRUE(r.notes == one.notes) << "points outside the model are counted as on one thread";
    }
  }
  EXPECT_EQ(SharedGeoidCount() + SharedGridCount(), models) << "the workers borrow the models loaded once";
}

INSTANTIATE_TEST_SUITE_P(Models, ParallelModelRun, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.name;
  // GoogleTest doesn't accept spaces in parameter names, so "source geoid" becomes "source_geoid";
  // names must also stay unique within kCases.
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
});

}  // namespace
}  // namespace pelorin
