// Inputs far larger than any real one: each is read to its end with the system's limits applied
// and reported. Time and memory are measured by bench/hostile_sizes.sh, not here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "support/message_sink.h"
#include "support/text_file.h"
#include "tests/common/temp_dir.h"
#include "translation/file_conversion.h"
#include "translation/point_translator.h"
#include "services/run_report.h"

namespace pelorin {
namespace {

// Counts messages and questions without keeping their text. Ask answers yes to every question, so
// code that asks before going on is not stopped in a test.
class CountingSink : public IMessageSink {
 public:
  void Show(const std::string&) override { ++shown; }
  bool Ask(const std::string&) override { return ++asked, true; }
  int shown = 0, asked = 0;
};

class HostileSizes : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink goes in before the catalogue is loaded, so anything the load reports is counted in
    // it too.
    SetMessageSink(&sink);
    SetCatalogueFileOverride(std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini");
    LoadDatumCatalogue();
  }
  void TearDown() override {
    SetCatalogueFileOverride("");
    // Tests here replace the loaded catalogue with generated lines; loading again with the
    // override cleared keeps those datums from reaching the next test. The sink is detached last
    // because it is a member and dies with the fixture.
    LoadDatumCatalogue();
    SetMessageSink(nullptr);
  }
  // A point file through datum 1's grid onto itself.
  static TFileConversionResult GridToGrid(const std::string& source, const std::string& result) {
    TPointTranslator t;
    t.Side(sideSource).SetDatumNumber(1);
    t.Side(sideDest).SetDatumNumber(1);
    t.Side(sideSource).SetCoordType(ctGrid);
    t.Side(sideDest).SetCoordType(ctGrid);
    return ConvertPointFile(t, source, result);
  }
  CountingSink sink;
  TempDir dir;
};

std::string Row(double sn, double se, double dn, double de) {
  // Three decimals round coordinates to 0.001, so a shift between two printed pairs is exact only
  // to that step.
  char text[160];
  std::snprintf(text, sizeof text, "%.3f %.3f %.3f %.3f", sn, se, dn, de);
  return text;
}

// A line longer than the reader keeps: its first 64 KiB are read (the point and the start of its
// remark), the rest of the 8 MB line never is, and the run counts the line and says so.
TEST_F(HostileSizes, AVeryLongPointLineKeepsItsFirst64KiBAndIsSaid) {
  const std::string source = dir.File("long.txt"), result = dir.File("result.txt");
  const std::string head = "P1 5540944.467603 5500000 100 ";
  {
    // The inner scope closes the stream, so the whole line is on disk before the conversion opens
    // the file.
    std::ofstream out(source, std::ios::binary);
    out << head << std::string(8 << 20, 'x') << "\nP2 5540944.467603 5500000 100\n";
  }
  const TFileConversionResult r = GridToGrid(source, result);
  EXPECT_TRUE(r.sourceRead);
  EXPECT_TRUE(r.resultWritten);
  EXPECT_EQ(r.converted, 2);
  EXPECT_EQ(r.notes.linesCut, 1);
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadTextFileLines(result, lines));
  ASSERT_EQ(lines.size(), 2u);
  // The head takes 30 bytes, which leaves 65536 - 30 = 65506 of the x's. The result sets the
  // remark off with a tab.
  const std::string kept = "\t" + std::string(kPointLineReadBytes - head.size(), 'x');
  // Dropping two characters removes the names P1 and P2, the only other difference expected
  // between the lines.
  EXPECT_EQ(lines[0].substr(2), lines[1].substr(2) + kept) << "the long line gave the same point as the short one";
  EXPECT_EQ(RunNoticeTexts(r.notes, TPointTranslator{}),
            std::vector<std::string>{"1 lines are longer than 65536 bytes: only their first 65536 bytes were read and "
                                     "written"});
}

TEST_F(HostileSizes, APointAfterMegabytesOfBlanksIsStillRead) {
  const std::string source = dir.File("blanks.txt"), result = dir.File("result.txt");
  {
    std::ofstream out(source, std::ios::binary);
    // The point starts 3145728 bytes into its line, far past the 65536 bytes kept of a long line,
    // so it converts only if leading blanks do not use up that limit.
    out << std::string(3 << 20, ' ') << "P1 5540944.467603 5500000 100" << std::string(1 << 20, ' ') << "\n";
  }
  const TFileConversionResult r = GridToGrid(source, result);
  EXPECT_EQ(r.converted, 1);
  EXPECT_EQ(r.unreadable, 0);
}

// 20 000 sections keep the sanitizer build quick; bench/hostile_sizes.sh loads 100 000.
TEST_F(HostileSizes, ACatalogueOf20000SectionsLoadsWhole) {
  std::vector<std::string> lines;
  // Six lines for each of 20000 sections.
  lines.reserve(120000);
  for (int i = 0; i < 20000; ++i)
    for (const std::string& l : {"[Datum " + std::to_string(i) + "]", std::string("a=6378245"), std::string("f=298.3"),
                                 std::string("FalseEast=500000"), std::string("ZoneSize=6"), std::string("AddZone=1")})
      lines.push_back(l);
  EXPECT_TRUE(LoadDatumCatalogueFromLines(lines));
  ASSERT_EQ(DatumCount(), 20000);
  // Datum numbers start at 1 and the generated names at 0, so section "Datum 14321" is number
  // 14322.
  EXPECT_EQ(Datum(20000).Name, "Datum 19999");
  EXPECT_EQ(FindDatum("Datum 14321"), 14322);
}

TEST_F(HostileSizes, ATiePointBlockOf10000RowsIsFittedAndStored) {
  for (bool polynomial : {false, true}) {
    SCOPED_TRACE(polynomial);
    std::vector<std::string> lines = {"[Local]", "a=6378245", "f=298.3", polynomial ? "Polynom=1" : "Polynom=0",
                                      "TiePoints"};
    for (int k = 0; k < 10000; ++k) {
      // The sine swings the easting 3000 either side of 300000, so the points do not lie on one
      // line. Every row has the same shift, +12.5 and -7.25, which leaves only rounding as
      // residual.
      const double n = 5500000 + 7.0 * k, e = 300000 + 3000 * std::sin(k * 0.37);
      lines.push_back(Row(n, e, n + 12.5, e - 7.25));
    }
    EXPECT_TRUE(LoadDatumCatalogueFromLines(lines));
    // Loading from lines replaces the catalogue: neither the datums from SetUp nor the previous
    // pass's datum remain.
    ASSERT_EQ(DatumCount(), 1);
    const TEllipsoidParams& r = Datum(1);
    EXPECT_TRUE(r.TieTrans);
    EXPECT_EQ(r.Polynomial, polynomial);
    if (polynomial) {
      // Rows closer than the loader's duplicate distance collapse; all others are kept.
      EXPECT_GT(r.TieCount, 9900);
      EXPECT_LE(r.TieCount, 10000);
      // Each kept row takes two entries in TiePoints.
      EXPECT_EQ(r.TiePoints.size(), 2 * static_cast<size_t>(r.TieCount));
    } else {
      // Without the polynomial the rows serve the fit alone: TieTrans is set, yet no tie points
      // are counted.
      EXPECT_EQ(r.TieCount, 0);
    }
    if (!polynomial) {
      EXPECT_LT(r.MaxRes, 0.001L) << "a pure shift fits exactly";
    }
    // The count runs from SetUp, so it covers both passes.
    EXPECT_EQ(sink.shown, 0) << "no residual warning";
    TEllipsoid datum;
    datum.SetCurrent(1);
  }
}

TEST_F(HostileSizes, ACommonPointListOf100000PairsKeeps999AndCountsTheRestAsErrors) {
  std::vector<std::string> lines;
  for (int i = 0; i < 100000; ++i) {
    // 317 and 211 share no factor, so a position repeats only after 317 * 211 = 66887 rows. At i =
    // 317 x is back at 5500000, but y is 7300000 + 106 * 47 = 7304982. The pairs kept are
    // therefore all distinct.
    const double x = 5500000 + (i % 317) * 61.0, y = 7300000 + (i % 211) * 47.0;
    lines.push_back("P" + std::to_string(i) + " " + Row(x, y, x + 12.5, y - 7.25));
  }
  TPointTranslator t;
  t.Mode = modeAffineList;
  for (TSide which : {sideHelmSource, sideHelmDest}) t.Side(which).SetCoordType(ctGrid);
  t.SetHelmFromStringList(&lines);
  EXPECT_EQ(t.PointsCount, kMaxCommonPoints);
  // Pairs beyond the limit are counted, not silently dropped: 100000 - 999 = 99001.
  EXPECT_EQ(t.sErrCount, 100000 - kMaxCommonPoints);
  EXPECT_EQ(t.DefineAffineCoeffs(), 0);
}

}  // namespace
}  // namespace pelorin
