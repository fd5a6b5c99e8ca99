/*
 * Exercises the loading of tie points from a datum catalogue by two routes. The first test runs
 * the command-line program on a fixture catalogue, parses its tab-separated table and compares the
 * fitted parameters with a file of expected values. The other tests load section lines within the
 * process and inspect the stored rows, the first section being Datum(1). Those loads replace one
 * process-wide catalogue, so the fixture class puts the built-in rows back after each test.
 */
#include "geodesy/tie_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "geodesy/catalogue.h"
#include "support/message_sink.h"
#include "support/strings.h"
#include "tests/common/catalogue_sections.h"
#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"
#include "tests/common/test_files.h"

namespace pelorin {
namespace {

using testing::PolynomialSection;
using testing::SplitLines;
using testing::TiePointRow;

const std::string kFixture = std::string(PELORIN_TEST_DATA) + "/tie_points/Datums.ini";

// The `datums` table as name -> column -> text.
std::map<std::string, std::map<std::string, std::string>> DatumsTable(const std::string& out) {
  std::map<std::string, std::map<std::string, std::string>> table;
  const auto lines = SplitLines(out);
  if (lines.empty()) return table;
  const auto header = SplitAll(lines[0], '\t');
  for (size_t k = 1; k < lines.size(); ++k) {
    const auto fields = SplitAll(lines[k], '\t');
    // The second column holds the datum name and keys the row; at() throws on a line with fewer
    // than two fields instead of reading past the end.
    auto& row = table[fields.at(1)];
    // Both bounds matter: a short line just lacks its last columns, which later read as empty text
    // through operator[].
    for (size_t c = 0; c < header.size() && c < fields.size(); ++c) row[header[c]] = fields[c];
  }
  return table;
}

Extended Number(const std::string& text) {
  Extended v = 0;
  // A fatal ASSERT needs a function returning void, so a bad number is recorded here with its text
  // and the caller carries on.
  EXPECT_TRUE(TryParseNumber(text, v)) << text;
  return v;
}

// The fixture's expected fits come from an exact rational least-squares solution
// (tests/reference/make_tie_points.py); the loader's extended arithmetic must agree closely.
TEST(CatalogueTiePoints, FixtureFitsMatchTheExactLeastSquaresSolution) {
  const auto run = RunCli({"--catalogue", kFixture, "datums"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto table = DatumsTable(run.out);

  std::ifstream expected(std::string(PELORIN_TEST_DATA) + "/tie_points/expected.csv");
  std::string line;
  int checked = 0;
  while (std::getline(expected, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("name,", 0) == 0) continue;
    const auto f = SplitAll(line, ',');
    SCOPED_TRACE(f[0]);
    // The name is checked first because table[...] would silently insert an empty row for a
    // missing datum.
    ASSERT_TRUE(table.count(f[0]));
    auto& row = table[f[0]];
    EXPECT_EQ(row["TieTrans"], "1");
    EXPECT_NEAR(Number(row["X0"]), Number(f[2]), 1e-6L);
    EXPECT_NEAR(Number(row["Y0"]), Number(f[3]), 1e-6L);
    EXPECT_NEAR(Number(row["A11"]), Number(f[4]), 1e-12L);
    EXPECT_NEAR(Number(row["A12"]), Number(f[5]), 1e-12L);
    EXPECT_NEAR(Number(row["A21"]), Number(f[6]), 1e-12L);
    EXPECT_NEAR(Number(row["A22"]), Number(f[7]), 1e-12L);
    EXPECT_NEAR(Number(row["MaxRes"]), Number(f[9]), 1e-6L);
    // When the fit is exact to within rounding, the largest residual is only noise and the point
    // it falls on is arbitrary, so the index is compared only above 1e-6.
    if (Number(f[9]) > 1e-6L) {
      EXPECT_EQ(row["ResInd"], f[8]);
    }
    EXPECT_NEAR(Number(row["ShiftZ"]), Number(f[10]), 1e-12L);
    ++checked;
  }
  // Without this count, a missing or empty expected file would skip the loop and let the test
  // pass.
  EXPECT_EQ(checked, 3);

  // Six columns make TransType 3; the key loop resumes after each block.
  EXPECT_EQ(table["Block4"]["TransType"], "2");
  EXPECT_EQ(table["Block4"]["GridReverse"], "1");
  EXPECT_EQ(table["Line6"]["TransType"], "3");
  EXPECT_EQ(table["Mixed"]["TransType"], "3");
  EXPECT_EQ(table["Mixed"]["KZ"], "1");
  EXPECT_EQ(table["Not loaded"]["TieTrans"], "0");
  EXPECT_NEAR(Number(table["Not loaded"]["Scale"]), 0.9996L, 1e-18L);
  EXPECT_EQ(table["Affine keys"]["TransType"], "3");
  EXPECT_EQ(table["Affine keys"]["ShiftZ"], "1.5");
  EXPECT_EQ(table["Plain GK"]["TieTrans"], "0");

  // The whole error output is compared, so an extra message or a different order fails as well.
  EXPECT_EQ(SplitLines(run.err), (std::vector<std::string>{
                                     "Datum \"Block4\" has incorrect tie point 3 (residual 2.40 m)",
                                     "Datum Not loaded tie points not loaded",
                                 }));
}

// API tests replace the process-wide catalogue; it returns to the built-in rows afterwards.
class CatalogueTiePointsApi : public ::testing::Test {
 protected:
  void TearDown() override { LoadDatumCatalogueFromLines({}); }
};

// Loads a catalogue from lines with the messages recorded.
struct TLoaded {
  bool complete = false;
  std::vector<std::string> messages;
};

TLoaded Load(const std::vector<std::string>& lines) {
  RecordingMessageSink sink;
  ScopedMessageSink scope(&sink);
  TLoaded r;
  r.complete = LoadDatumCatalogueFromLines(lines);
  // The messages are copied out because the sink exists only during this call.
  r.messages = sink.shown;
  return r;
}

TEST_F(CatalogueTiePointsApi, PolynomialSetsStoreSortedPairsAndTheReverseSetFromThirty) {
  // 29 and 30 lie on either side of the limit from which the reverse set is stored.
  for (int count : {29, 30}) {
    SCOPED_TRACE(count);
    Load(PolynomialSection("P", count));
    const TEllipsoidParams& r = Datum(1);
    EXPECT_TRUE(r.Polynomial);
    EXPECT_EQ(r.TieCount, count);
    ASSERT_EQ(r.TiePoints.size(), static_cast<size_t>(2 * count));
    // Each tie point takes two neighbouring entries, source then destination, so sources sit at
    // even indices and the comparison steps by two. For k = 1 it compares entries 0 and 2.
    for (int k = 1; k < count; ++k) EXPECT_LT(r.TiePoints[2 * (k - 1)].X, r.TiePoints[2 * k].X);
    if (count == 30) {
      EXPECT_EQ(r.revTieCount, 30);
      ASSERT_EQ(r.RevTiePoints.size(), 60u);
      // Destination first, source second, sorted by the destination northing.
      EXPECT_EQ(r.RevTiePoints[0].X, r.TiePoints[1].X);
      EXPECT_EQ(r.RevTiePoints[1].X, r.TiePoints[0].X);
      for (int k = 1; k < count; ++k) EXPECT_LT(r.RevTiePoints[2 * (k - 1)].X, r.RevTiePoints[2 * k].X);
    } else {
      EXPECT_EQ(r.revTieCount, 0);
      EXPECT_TRUE(r.RevTiePoints.empty());
    }
  }
}

// Negative northings (a local system south of its origin) are kept in numeric order.
TEST_F(CatalogueTiePointsApi, NegativeNorthingsSortNumerically) {
  Load(PolynomialSection("South", 8, -2000));
  const TEllipsoidParams& r = Datum(1);
  ASSERT_EQ(r.TieCount, 8);
  // Sorting as text would put -1000 before -2000; numeric order needs the reverse.
  for (int k = 1; k < 8; ++k) EXPECT_LT(r.TiePoints[2 * (k - 1)].X, r.TiePoints[2 * k].X) << k;
}

TEST_F(CatalogueTiePointsApi, SmallPolynomialSetsFallBackToTheAffineFit) {
  auto lines = PolynomialSection("P", 3);
  // Three points clear the flag: no stored pairs, only the affine parameters.
  Load(lines);
  EXPECT_FALSE(Datum(1).Polynomial);
  EXPECT_EQ(Datum(1).TieCount, 0);
  EXPECT_TRUE(Datum(1).TieTrans);
}

TEST_F(CatalogueTiePointsApi, PointsWithinOneDecimetreFromTheOriginCollapse) {
  // Both rows are one point for the normaliser: the fit is the shift of the first row kept.
  Load({"[D]", "a=1", "f=2", "TiePoints", TiePointRow(100, 200.05L, 110, 180), TiePointRow(100, 200, 111, 181)});
  const TEllipsoidParams& r = Datum(1);
  // The shift comes from the second row given: 111 - 100 = 11 and 181 - 200 = -19. The other row
  // would have given 10 and -20.05. A single point says nothing about rotation or scale, so A11
  // stays 1.
  EXPECT_EQ(r.TieToAfter.X0, 11.0L);
  EXPECT_EQ(r.TieToAfter.Y0, -19.0L);
  EXPECT_EQ(r.TieToAfter.A11, 1.0L);
  EXPECT_EQ(r.ResInd, 0);
}

TEST_F(CatalogueTiePointsApi, SixColumnsGiveTheMeanHeightDifference) {
  // The third and sixth columns are the heights; each row differs by 2.5 (12.5 - 10, 22.5 - 20,
  // 32.5 - 30), and so does the mean.
  Load({"[H]", "a=6378245", "f=298.3", "TiePoints", "0 0 10 5 5 12.5", "1000 0 20 1005 5 22.5",
        "0 1000 30 5 1005 32.5"});
  EXPECT_EQ(Datum(1).TransType, 3);
  EXPECT_NEAR(Datum(1).ShiftZ, 2.5L, 1e-15L);
}

TEST_F(CatalogueTiePointsApi, LineFormReservesRoomForTheFirstGroupOnly) {
  std::vector<std::string> lines = {"[L]", "a=6378245", "f=298.3", "Polynom=1"};
  // The squared term bends the points away from a straight line, which alone could not determine
  // an affine fit. Four points are also one more than the three that clear the polynomial flag.
  for (int k = 0; k < 4; ++k) lines.push_back("TIEPOINT" + std::to_string(k) + "=" + TiePointRow(1000.0L * k, 7 * k * k, 1000.0L * k + 1, 7 * k * k + 2));
  lines.push_back("KeepZ=1");
  // This row follows another key, so it is outside the first group and TieCount stays 4.
  lines.push_back("TiePoint9=" + TiePointRow(9000, 5, 9001, 7));
  Load(lines);
  EXPECT_EQ(Datum(1).TieCount, 4);
  EXPECT_TRUE(Datum(1).KZ);
}

// A tie-point row that does not read refuses its datum, named by the row's line; the next section loads.
TEST_F(CatalogueTiePointsApi, UnreadableNumbersRefuseTheRow) {
  // The bad field is the first, the third and the last in turn. The last case shows that a decimal
  // comma, which ParseNumber accepts, is refused in a tie-point row.
  for (const char* row : {"x 2 3 4", "1 2 x 4", "1 2 3 4,5"}) {
    SCOPED_TRACE(row);
    const TLoaded loaded = Load({"[A]", "a=6378245", "f=298.3", "TiePoints", row, "[B]", "a=1", "f=2"});
    EXPECT_FALSE(loaded.complete);
    // The refused datum keeps its place in the catalogue, so section B is still number 2. The
    // check is fatal because the lines below read that row.
    ASSERT_EQ(DatumCount(), 2);
    EXPECT_FALSE(Datum(1).TieTrans);
    EXPECT_NE(Datum(1).Refusal.find(std::string("line 5: ") + row + " (the value of TiePoints"), std::string::npos)
        << Datum(1).Refusal;
    EXPECT_EQ(Datum(2).Refusal, "");
    EXPECT_EQ(Datum(2).a, 1);
    ASSERT_EQ(loaded.messages.size(), 1u);
    EXPECT_EQ(loaded.messages[0], RefusedDatumMessage(1));
  }
}

TEST_F(CatalogueTiePointsApi, WrongColumnCountStopsTheBlockAndItsLinesAreSkipped) {
  // The first row sets the block to four columns, and the six-column row ends it. The four-column
  // row after that is not used either, but KeepZ is read as a key again. Unlike an unreadable
  // number, this leaves the load complete.
  const TLoaded loaded = Load({"[W]", "a=6378245", "f=298.3", "TiePoints", "0 0 10 20", "100 0 110 20 1 1",
                               "0 100 10 120", "KeepZ=1"});
  EXPECT_TRUE(loaded.complete);
  EXPECT_EQ(Datum(1).TransType, 2);
  EXPECT_TRUE(Datum(1).KZ);
  // One row read: a shift.
  EXPECT_EQ(Datum(1).TieToAfter.X0, 10.0L);
  EXPECT_EQ(Datum(1).TieToAfter.Y0, 20.0L);
}

}  // namespace
}  // namespace pelorin
