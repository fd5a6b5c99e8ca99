/*
 * Loads the datum catalogue from a file on disk, checks the rows that come out, and checks how
 * regional systems are written back into that file. The fixture aims the loader at a shared rules
 * file, which the first test reads; the other tests aim it at a file in their own temporary
 * directory before they load. The loaded rows are global state, so what a test finds depends on
 * its latest load or creation. Rows count from 1, and 0 means that no row was found or made.
 */
#include "geodesy/catalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "support/message_sink.h"
#include "support/text_file.h"
#include "tests/common/temp_dir.h"

namespace pelorin {
namespace {

const std::string kRules = std::string(PELORIN_TEST_DATA) + "/catalogue_rules.ini";

// Setting the override only chooses the path here; each test still has to call LoadDatumCatalogue
// itself. Clearing it in TearDown keeps a path into a deleted temporary directory from reaching
// the next test.
class Catalogue : public ::testing::Test {
 protected:
  void SetUp() override { SetCatalogueFileOverride(kRules); }
  void TearDown() override { SetCatalogueFileOverride(""); }
  const TEllipsoidParams& Row(const std::string& name) {
    int row = FindDatum(name);
    EXPECT_GT(row, 0) << name;
    // EXPECT_GT does not stop the test, so a missing name falls back to row 1 instead of asking
    // for row 0, and the remaining checks still run.
    return Datum(row > 0 ? row : 1);
  }
};

TEST_F(Catalogue, EveryRuleOfTheFormat) {
  RecordingMessageSink sink;
  ScopedMessageSink scope(&sink);
  EXPECT_FALSE(LoadDatumCatalogue()) << "two rows are refused";
  EXPECT_EQ(CatalogueSource(), TCatalogueSource::File);
  ASSERT_EQ(DatumCount(), 12);
  EXPECT_EQ(RefusedDatumCount(), 2);
  ASSERT_EQ(sink.shown.size(), 2u);
  // The messages come in row order, one for each refused row, with the same text that
  // RefusedDatumMessage gives later.
  EXPECT_EQ(sink.shown[0], RefusedDatumMessage(11));
  EXPECT_EQ(sink.shown[1], RefusedDatumMessage(12));

  const auto& plain = Row("Plain GK");
  EXPECT_EQ(plain.Scale, 1);
  EXPECT_EQ(plain.FE, 500000);
  EXPECT_EQ(plain.ZoneSizeD, 6);
  EXPECT_TRUE(plain.AZ);
  EXPECT_EQ(plain.TransType, 2);

  const auto& fixed = Row("Fixed zone");
  EXPECT_EQ(fixed.PM, 25.5L);
  EXPECT_EQ(fixed.CurZone, 1);
  EXPECT_FALSE(fixed.AZ);

  const auto& pmFirst = Row("PM then CM");
  EXPECT_EQ(pmFirst.PM, 24) << "a central meridian after the prime meridian is ignored";
  EXPECT_EQ(pmFirst.CurZone, 0);
  EXPECT_TRUE(pmFirst.AZ);
  EXPECT_EQ(pmFirst.inverse_f, 298.3L);

  // PM holds the western edge of the zone, not its middle: a central meridian of 30.5 less half of
  // a 6 degree zone gives 27.5.
  EXPECT_EQ(Row("CM angle text").PM, 30.5L - 3);

  const auto& lcc = Row("Lambert");
  EXPECT_EQ(lcc.projection, 2);
  EXPECT_NEAR(lcc.CM, 30 + 15 / 60.0L + 20.5L / 3600, 1e-15L);
  EXPECT_NEAR(lcc.SP1, 45.5L, 1e-15L);
  EXPECT_EQ(lcc.SP2, 47.5L);
  EXPECT_EQ(lcc.PP, -44);
  EXPECT_EQ(lcc.PM, 0) << "the conic's central meridian does not touch PM";
  EXPECT_EQ(lcc.uC, 0.3048L);

  const auto& h = Row("Helmert numbers");
  EXPECT_EQ(h.HC.DX, 25);
  EXPECT_EQ(h.HC.DY, -141);
  EXPECT_EQ(h.HC.DZ, -78.5L);
  // Rotations are stored in radians though the catalogue gives arc seconds. Exact equality holds
  // only while the loader converts through the same function on a long double value.
  EXPECT_EQ(h.HC.RY, ArcSecToRad(-0.35L));
  EXPECT_EQ(h.HC.RZ, ArcSecToRad(-0.736L));
  EXPECT_EQ(h.HC.Scale, 0);
  EXPECT_FALSE(h.H2000);
  EXPECT_EQ(h.GeoidName, "EGM96");
  EXPECT_EQ(h.GridName, "UkrGrid.gzu");
  EXPECT_TRUE(h.GridReverse);
  EXPECT_TRUE(h.KZ);
  EXPECT_FALSE(h.AZ);
  EXPECT_EQ(h.EPSGCode, "28405 ; as given");
  EXPECT_EQ(h.ArcGIS, "PROJCS[\"x\"]");

  const auto& h2000 = Row("H2000");
  EXPECT_TRUE(h2000.H2000);
  EXPECT_EQ(h2000.HC.DX, 24.554L);
  // The scale is given in parts per million and stored as a plain factor, so 0.04053 becomes
  // 0.00000004053.
  EXPECT_EQ(h2000.HC.Scale, 0.04053L / 1000000);
  EXPECT_EQ(h2000.ZoneSizeD, 6) << "ZONESIZE 0 gives 6";
  EXPECT_EQ(h2000.projection, 0) << "PROJECTION=5560 gives 0";

  const auto& web = Row("Web");
  EXPECT_EQ(web.projection, 1);
  EXPECT_EQ(web.CurZone, 3);

  const auto& aff = Row("Affine");
  EXPECT_TRUE(aff.TieTrans);
  EXPECT_EQ(aff.TransType, 3);
  EXPECT_EQ(aff.ResInd, 1);
  EXPECT_EQ(aff.ShiftZ, 1.25L);
  // The expected matrix is a rotation by 0.001 degrees with the scale 1.00001 on the first column
  // only: A11 and A21 carry it, A12 and A22 do not. A scale applied to the whole matrix would fail
  // on A22.
  const Extended r = DegToRad(0.001L);
  EXPECT_EQ(aff.TieToAfter.X0, 10);
  EXPECT_EQ(aff.TieToAfter.Y0, -20.5L);
  EXPECT_NEAR(aff.TieToAfter.A11, std::cos(r) * 1.00001L, 1e-18L);
  EXPECT_NEAR(aff.TieToAfter.A12, std::sin(r), 1e-18L);
  EXPECT_NEAR(aff.TieToAfter.A21, -std::sin(r) * 1.00001L, 1e-18L);
  EXPECT_NEAR(aff.TieToAfter.A22, std::cos(r), 1e-18L);

  EXPECT_EQ(Row("USK2000-3G").PM, 1.5L);

  // An unreadable value refuses its row and the loading goes on; a row without an ellipsoid or a
  // plane correction is refused when its section ends.
  EXPECT_EQ(FindDatum("Stops here"), 11);
  EXPECT_NE(Datum(11).Refusal.find("line 80: projection=x"), std::string::npos) << Datum(11).Refusal;
  EXPECT_EQ(FindDatum("Never read"), 12);
  EXPECT_NE(Datum(12).Refusal.find("no ellipsoid"), std::string::npos) << Datum(12).Refusal;
  for (int row = 1; row <= 10; ++row) EXPECT_EQ(Datum(row).Refusal, "") << row;
}

TEST_F(Catalogue, BuiltInRowsWhenFileMissingOrWithoutSections) {
  TempDir dir;
  SetCatalogueFileOverride(dir.File("Datums.ini"));
  EXPECT_FALSE(LoadDatumCatalogue());
  EXPECT_EQ(CatalogueSource(), TCatalogueSource::Missing);
  ASSERT_EQ(DatumCount(), 2);
  EXPECT_EQ(Datum(1).Name, "Krassovsky (SK42)");
  EXPECT_EQ(Datum(2).PM, -180);
  EXPECT_EQ(Datum(2).ZoneSizeD, 0);
  EXPECT_FALSE(Datum(2).AZ);
  // The file now exists, but its key stands before any section header and so makes no row. The two
  // built-in rows are used again, and only the source tells this case from a missing file.
  ASSERT_TRUE(WriteTextLinesAtomic(dir.File("Datums.ini"), {"; nothing but comments", "a=1"}));
  EXPECT_FALSE(LoadDatumCatalogue());
  EXPECT_EQ(CatalogueSource(), TCatalogueSource::NoSection);
  EXPECT_EQ(DatumCount(), 2);
}

TEST_F(Catalogue, RegionalSystemsAreAppendedAndReadBack) {
  TempDir dir;
  const std::string path = dir.File("Datums.ini");
  SetCatalogueFileOverride(path);
  ASSERT_TRUE(WriteTextLinesAtomic(path, {"[Mine]", "a=6378245", "f=298.3"}));
  LoadDatumCatalogue();

  int row = FindOrCreateRegionalDatum("MSK-05");
  ASSERT_EQ(row, 2);
  const auto& r = Datum(row);
  // The central meridian 28°40' less half of the 3 degree zone gives about 27.1667, while the
  // ArcGIS text below keeps the central meridian itself.
  EXPECT_NEAR(r.PM, 28 + 40 / 60.0L - 1.5L, 1e-15L);
  EXPECT_EQ(r.ZoneSizeD, 3);
  EXPECT_EQ(r.CurZone, 1);
  EXPECT_FALSE(r.AZ);
  EXPECT_EQ(r.FE, 300000);
  EXPECT_TRUE(r.H2000);
  EXPECT_EQ(r.EPSGCode, "9832");
  EXPECT_NE(r.ArcGIS.find("UA_UCS_2000/LCS_05"), std::string::npos);
  EXPECT_NE(r.ArcGIS.find("\"Central_Meridian\",28.6666666666667]"), std::string::npos);
  EXPECT_EQ(FindOrCreateRegionalDatum("MSK-05"), 2) << "an existing row is found, not added again";

  ASSERT_GT(FindOrCreateRegionalDatum("MSK-85"), 0);
  EXPECT_EQ(Datum(FindDatum("MSK-85")).EPSGCode, "");

  std::string before, after;
  ReadBinaryFile(path, before);
  EXPECT_EQ(FindOrCreateRegionalDatum("MSK-99"), 0);
  EXPECT_EQ(FindOrCreateRegionalDatum("Other"), 0);
  ReadBinaryFile(path, after);
  EXPECT_EQ(before, after) << "an unknown code writes nothing";
}

// What finding or creating a regional system did, for the window's message: found in the
// catalogue, held by the file already, created, or not created because the file could not be read
// (and is then not written) or could not be written.
TEST_F(Catalogue, RegionalSystemSaysWhatItDid) {
  using O = TRegionalOutcome;
  TempDir dir;
  const std::string path = dir.File("Datums.ini");
  SetCatalogueFileOverride(path);
  ASSERT_TRUE(WriteTextLinesAtomic(path, {"[Mine]", "a=6378245", "f=298.3"}));
  LoadDatumCatalogue();
  // The file path is expected in every outcome, failures and unknown names included. The outcomes
  // are compared as integers so that a failure prints a number.
  const auto expect = [&](const std::string& name, O outcome, int row) {
    const TRegionalResult r = FindOrCreateRegionalDatumWithOutcome(name);
    EXPECT_EQ(static_cast<int>(r.outcome), static_cast<int>(outcome)) << name;
    EXPECT_EQ(r.row, row) << name;
    EXPECT_EQ(r.file, path) << name;
  };
  expect("MSK-05", O::Created, 2);
  expect("MSK-05", O::Found, 2);
  expect("MSK-99", O::UnknownName, 0);

  // The file gains MSK-85 behind the catalogue's back: read again, not appended twice.
  std::vector<std::string> lines;
  // The section is added to the file without reloading, so the rows in memory still end at 2. Row
  // 3 can only come from reading the file again.
  ASSERT_TRUE(ReadTextFileLines(path, lines));
  ASSERT_TRUE(AppendRegionalSection("MSK-85", lines));
  ASSERT_TRUE(WriteTextLinesAtomic(path, lines));
  expect("MSK-85", O::FileHeldIt, 3);

  std::string before, after;
  ASSERT_TRUE(ReadBinaryFile(path, before));
  {
    // The seam lives in its own block so that the fault ends before the next case and before the
    // file is read back for comparison.
    TWriteFaults faults;
    faults.readFailsAfter = 10;
    const TScopedWriteFaults seam(faults);
    expect("MSK-01", O::ReadFailed, 0);
  }
  {
    TWriteFaults faults;
    // Reading works here and the new content fails only when it is to be renamed into place, so
    // the old file must survive.
    faults.renameFails = true;
    const TScopedWriteFaults seam(faults);
    expect("MSK-01", O::WriteFailed, 0);
  }
  ASSERT_TRUE(ReadBinaryFile(path, after));
  EXPECT_EQ(after, before) << "a catalogue that could not be read or written stays as it was";
}

// Appending a regional section leaves the file's bytes as they were and adds the section in the
// file's own line ends and encoding.
TEST_F(Catalogue, RegionalSectionKeepsTheFilesLineEndsAndEncoding) {
  // Writes the FF FE byte order mark, then each character followed by a zero byte, so "a" becomes
  // 61 00. This is right for ASCII input only.
  const auto utf16le = [](const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) out += std::string{c, '\0'};
    return out;
  };
  struct Case {
    const char* what;
    std::string bytes;  // the file before
    std::string eol;
    bool wide;
  };
  // These bytes are not valid UTF-8, so a writer that decoded and re-encoded the old text would
  // change them and fail the prefix comparison.
  const std::string cp1251 = "; \xCC\xEE\xE8 \xF1\xE8\xF1\xF2\xE5\xEC\xFB";  // a Windows-1251 comment
  const Case cases[] = {
      {"LF", "[Mine]\na=6378245\nf=298.3\n", "\n", false},
      {"CR LF", "[Mine]\r\na=6378245\r\nf=298.3\r\n", "\r\n", false},
      {"no last line end", "[Mine]\na=6378245\nf=298.3", "\n", false},
      {"Windows-1251", cp1251 + "\n[Mine]\na=6378245\nf=298.3\n", "\n", false},
      {"UTF-16 LE", utf16le("[Mine]\na=6378245\nf=298.3\n"), "\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.File("Datums.ini");
    SetCatalogueFileOverride(path);
    {
      // Binary mode keeps the line ends exactly as the case gives them, and the inner block closes
      // the file before the catalogue is loaded.
      std::ofstream out(path, std::ios::binary);
      out << c.bytes;
    }
    LoadDatumCatalogue();
    ASSERT_GT(FindOrCreateRegionalDatum("MSK-05"), 0);
    std::string after;
    ASSERT_TRUE(ReadBinaryFile(path, after));
    std::string added;
    if (c.wide) {
      ASSERT_EQ(after.compare(0, c.bytes.size(), c.bytes), 0);
      // The added part is taken two bytes at a time. A zero high byte shows that the section was
      // written as UTF-16 LE too, and dropping it leaves text that the shared checks below can
      // split.
      for (size_t i = c.bytes.size(); i + 1 < after.size(); i += 2) {
        ASSERT_EQ(after[i + 1], '\0');
        added += after[i];
      }
    } else {
      // A last line without an end has to be finished before a section can follow, so "f=298.3"
      // gains one line end, and that is the only addition allowed before the new lines.
      const std::string kept = c.bytes.back() == '\n' ? c.bytes : c.bytes + c.eol;
      ASSERT_EQ(after.compare(0, kept.size(), kept), 0);
      added = after.substr(kept.size());
    }
    std::vector<std::string> lines;
    // Splits at the file's own line end and steps over its full length, two characters for CR LF.
    // Text left without an end fails the assertion, so the last added line must be closed as well.
    for (size_t start = 0, end; start < added.size(); start = end + c.eol.size()) {
      end = added.find(c.eol, start);
      ASSERT_NE(end, std::string::npos) << "every added line ends with the file's line end";
      lines.push_back(added.substr(start, end - start));
    }
    ASSERT_GE(lines.size(), 3u);
    // One line, whose content is not checked, comes before the header, so the header is the second
    // added line.
    EXPECT_EQ(lines[1], "[MSK-05]");
    // Catches mixed line ends: a CR LF section added to an LF file would split at the LF and leave
    // a CR in each line.
    for (const std::string& line : lines) EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    EXPECT_GT(FindDatum("Mine"), 0);
  }
}

}  // namespace
}  // namespace pelorin
