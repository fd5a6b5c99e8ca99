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
    if (Number(f[9]) > 1e-6L) {
      EXPECT_EQ(row["ResInd"], f[8]);
    }
    EXPECT_NEAR(Number(row["ShiftZ"]), Number(f[10]), 1e-12L);
    ++checked;
  }
  EXPECT_EQ(checked, 4);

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

// Every TIEPOINT… line adds its row, also one after other keys of the section.
TEST_F(CatalogueTiePointsApi, EveryTiePointLineOfTheSectionAddsItsRow) {
  std::vector<std::string> lines = {"[L]", "a=6378245", "f=298.3", "Polynom=1"};
  for (int k = 0; k < 4; ++k)
    lines.push_back("TIEPOINT" + std::to_string(k) + "=" +
                    TiePointRow(1000.0L * k, 7 * k * k, 1000.0L * k + 1, 7 * k * k + 2));
  lines.push_back("KeepZ=1");
  lines.push_back("TiePoint9=" + TiePointRow(9000, 5, 9001, 7));
  const TLoaded loaded = Load(lines);
  EXPECT_TRUE(loaded.complete);
  EXPECT_EQ(Datum(1).TieCount, 5);
  EXPECT_TRUE(Datum(1).KZ);
}

// A tie-point row that does not read, or does not fit the section's rows, refuses its datum,
// named by the row's own file line; the rows after it are never dropped in silence, and the next
// section loads.
TEST_F(CatalogueTiePointsApi, ABadTieRowRefusesTheRowWithItsLine) {
  struct Case {
    std::vector<std::string> section;  // after [A], a=, f=: line 4 on
    int line;
    const char* why;
  };
  const Case cases[] = {
      {{"TiePoints", "x 2 3 4"}, 5, "the value of TiePoints cannot be read"},
      {{"TiePoints", "1 2 x 4"}, 5, "the value of TiePoints cannot be read"},
      {{"TiePoints", "1 2 3 4,5,6"}, 5, "the value of TiePoints cannot be read"},
      {{"TiePoints", "0 0 10 20", "100 0 110 20 5", "0 100 10 120", "100 100 110 120", "50 50 60 70", "70 50 80 70"},
       6,
       "a tie-point row holds 4 or 6 numbers"},
      {{"TiePoints", "1 2 3"}, 5, "a tie-point row holds 4 or 6 numbers"},
      {{"TiePoints", "0 0 10 20", "; a comment", "", "1 2 3 4 5 6 7"}, 8, "a tie-point row holds 4 or 6 numbers"},
      {{"TiePoints", "0 0 10 20", "100 0 110 20 1 1"}, 6, "the tie-point rows before it hold 4 numbers"},
      {{"TiePoints", "0 0 0 10 20 1", "100 0 110 20"}, 6, "the tie-point rows before it hold 6 numbers"},
      {{"TiePoint1=0 0 10 20", "TiePoint2=100 0 110"}, 5, "a tie-point row holds 4 or 6 numbers"},
      {{"TiePoint1=0 0 10 20", "TiePoint2=100 0 110 20 1 1"}, 5, "the tie-point rows before it hold 4 numbers"},
      {{"TiePoint1=0 0 10 20=5"}, 4, "the value of TiePoint1 cannot be read"},
      {{"TiePoints", "0 0 10 20", "KeepZ=1", "100 0 110 20"}, 7, "numbers without a key"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = {"[A]", "a=6378245", "f=298.3"};
    lines.insert(lines.end(), c.section.begin(), c.section.end());
    lines.insert(lines.end(), {"[B]", "a=1", "f=2"});
    const std::string trace = c.section.back();
    const TLoaded loaded = Load(lines);
    EXPECT_FALSE(loaded.complete) << trace;
    ASSERT_EQ(DatumCount(), 2) << trace;
    EXPECT_FALSE(Datum(1).TieTrans) << trace;
    const std::string line = Trim(lines[static_cast<size_t>(c.line - 1)]);
    EXPECT_NE(Datum(1).Refusal.find("line " + std::to_string(c.line) + ": " + line + " (" + c.why), std::string::npos)
        << trace << ": " << Datum(1).Refusal;
    EXPECT_EQ(Datum(2).Refusal, "") << trace;
    EXPECT_EQ(Datum(2).a, 1) << trace;
    ASSERT_EQ(loaded.messages.size(), 1u) << trace;
    EXPECT_EQ(loaded.messages[0], RefusedDatumMessage(1)) << trace;
  }
}

// Comments and empty lines inside a block are passed over; the block ends at a key line, a header
// or another TiePoints line (whose rows join the same set), and every row is in the fit.
TEST_F(CatalogueTiePointsApi, EveryRowOfABlockIsFitted) {
  const TLoaded loaded = Load({"[W]", "a=6378245", "f=298.3", "TiePoints", "0 0 10 20", "", "; the next one",
                               "1000 0 1010 20", "TiePoints", "0 1000 10 1020", "1000 1000 1013 1020", "KeepZ=1"});
  EXPECT_TRUE(loaded.complete);
  EXPECT_TRUE(loaded.messages.empty());
  EXPECT_TRUE(Datum(1).KZ);
  // Four points, one of them 3 m off in the north: the least-squares shift takes a quarter of it.
  EXPECT_NEAR(Datum(1).TieToAfter.X0, 10 - 0.75L, 1e-9L);
  EXPECT_NEAR(Datum(1).TieToAfter.A11, 1.0015L, 1e-12L);
  EXPECT_NEAR(Datum(1).TieToAfter.A12, 0.0015L, 1e-12L);
}

// Two points within 0.1 m of each other are one point; two points at the same distance from the
// origin but a kilometre apart are two.
TEST_F(CatalogueTiePointsApi, OnlyPointsCloserThanOneDecimetreAreOnePoint) {
  struct Case {
    Extended n2, e2;  // the second point; the others are far apart
    int32_t kept;
  };
  const Case cases[] = {{5500000, 300000.05L, 4},
                        {5500000.07L, 300000.07L, 4},
                        {5500000.09L, 300000, 4},
                        {5500000.11L, 300000, 5},
                        {5499945.364L, 301000, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.e2));
    Load({"[D]", "a=6378245", "f=298.3", "Polynom=1", "TiePoints", TiePointRow(5500000, 300000, 5500010, 299990),
          TiePointRow(c.n2, c.e2, c.n2 + 10, c.e2 - 10), TiePointRow(5501000, 300000, 5501010, 299990),
          TiePointRow(5501000, 301000, 5501010, 300990), TiePointRow(5500500, 300600, 5500510, 300590)});
    // A polynomial set stores the pairs it keeps (four or more).
    EXPECT_EQ(Datum(1).TieCount, c.kept);
  }
}

// Many points on a few northings, each given again a few centimetres away (north, east or both):
// every one is kept once, whatever lies between the copies in the sorted order.
TEST_F(CatalogueTiePointsApi, CopiesAmongManyPointsOnOneNorthingAreFound) {
  std::vector<std::string> lines = {"[Many]", "a=6378245", "f=298.3", "Polynom=1", "TiePoints"};
  const int perRow = 1500;
  for (int row = 0; row < 2; ++row) {
    const Extended n = 5500000 + 0.12L * row;  // two northings 12 cm apart: no copies of each other
    for (int k = 0; k < perRow; ++k) {
      const Extended e = 300000 + k;
      lines.push_back(TiePointRow(n, e, n + 10, e - 5));
      const Extended dn = k % 3 == 0 ? 0.05L : 0, de = k % 3 == 1 ? -0.07L : 0.06L;
      lines.push_back(TiePointRow(n + dn, e + de, n + 10, e - 5));
    }
  }
  const TLoaded loaded = Load(lines);
  EXPECT_TRUE(loaded.complete);
  EXPECT_EQ(Datum(1).TieCount, 2 * perRow);
}

}  // namespace
}  // namespace pelorin
