// Catalogue rows whose projection cannot give finite coordinates are refused in place when the
// catalogue loads, and a conversion never writes NaN or infinity.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "support/languages.h"
#include "support/message_sink.h"
#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"
#include "tests/common/text_checks.h"
#include "translation/point_translator.h"
#include "translation/prepared_conversion.h"

namespace pelorin {
namespace {

// Semi-major axis and inverse flattening as catalogue lines. Section() compares keys with these
// strings up to and including the equals sign, so each entry must stay in key=value form.
const std::vector<std::string> kKrassovsky = {"a=6378245", "f=298.3"};

// The Krassovsky axes unless the keys give their own (a key given twice is named at load).
std::vector<std::string> Section(const std::string& name, std::vector<std::string> keys) {
  std::vector<std::string> lines = {"[" + name + "]"};
  for (const std::string& axis : kKrassovsky) {
    // The equals sign stays in the key, so "a=" cannot match a longer key that merely begins with
    // the same letter.
    const std::string key = axis.substr(0, axis.find('=') + 1);
    bool given = false;
    // rfind with position 0 is a prefix test. For {"a=0", "Scale=0", "AffTransN=10"}, "a=0"
    // matches "a=", so the default a is left out, while f=298.3 is still added.
    for (const std::string& k : keys) given = given || k.rfind(key, 0) == 0;
    if (!given) lines.push_back(axis);
  }
  lines.insert(lines.end(), keys.begin(), keys.end());
  return lines;
}

// Fixture that records the messages shown while catalogue rows load. sink_ is declared before
// scope_ because scope_ holds its address: it is built first and destroyed last. TearDown runs
// while both still exist.
class ProjectionRows : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLanguageState();
    CreateReferenceDatums();
  }
  // Loading an empty list keeps one test's rows from staying behind for the next, since the tests
  // address rows by number from 1.
  void TearDown() override { LoadDatumCatalogueFromLines({}); }
  RecordingMessageSink sink_;
  ScopedMessageSink scope_{&sink_};
};

TEST_F(ProjectionRows, RowsThatCannotProjectAreRefusedInPlaceByName) {
  struct Case {
    std::string name;
    std::vector<std::string> keys;
    // True when the row must carry a refusal reason and show one message; false when it must load
    // silently.
    bool refused;
  } cases[] = {
      {"LCC without parallels", {"Projection=2"}, true},
      {"LCC symmetric", {"Projection=2", "StandardParallel_1=30", "StandardParallel_2=-30"}, true},
      {"LCC sphere symmetric", {"Projection=3", "StandardParallel_1=-20", "StandardParallel_2=20"}, true},
      {"LCC no units", {"Projection=2", "StandardParallel_1=45", "StandardParallel_2=55", "UCoeff=0"}, true},
      {"TM scale 0", {"Scale=0"}, true},
      {"Stereographic scale 0", {"Projection=4", "LatitudeOrigin=90", "Scale=0"}, true},
      {"Oblique stereographic scale 0", {"Projection=6", "LatitudeOrigin=52", "Scale=0"}, true},
      {"Oblique stereographic at a pole", {"Projection=6", "LatitudeOrigin=-90", "Scale=0.994"}, true},
      {"LCC", {"Projection=2", "StandardParallel_1=45", "StandardParallel_2=55"}, false},
      {"Albers symmetric", {"Projection=8", "StandardParallel_1=30", "StandardParallel_2=-30"}, true},
      {"South-orientated TM", {"Projection=9", "CentralMeridian=29", "Scale=1"}, false},
      {"Albers", {"Projection=8", "CentralMeridian=132", "StandardParallel_1=-18", "StandardParallel_2=-36"}, false},
      {"Azimuthal equal area", {"Projection=7", "CentralMeridian=10", "LatitudeOrigin=52"}, false},
      {"Azimuthal equal area, polar", {"Projection=7", "LatitudeOrigin=-90"}, false},
      {"Oblique stereographic", {"Projection=6", "CentralMeridian=25", "LatitudeOrigin=46", "Scale=0.99975"}, false},
      {"LCC tangent", {"Projection=3", "StandardParallel_1=40", "StandardParallel_2=40"}, false},
      {"TM", {}, false},
      {"Web Mercator scale 0", {"Projection=1", "Scale=0"}, false},          // the scale is not used there
      {"Plane correction only", {"a=0", "Scale=0", "AffTransN=10"}, false},  // never projected
  };
  // All sections go into one catalogue, so the test also shows that a refused row does not stop
  // the rows after it from loading.
  std::vector<std::string> lines;
  for (const auto& c : cases) {
    const auto s = Section(c.name, c.keys);
    lines.insert(lines.end(), s.begin(), s.end());
  }
  LoadDatumCatalogueFromLines(lines);
  // Refused rows still count and keep their place, so row numbers follow the table. A wrong count
  // ends the test here, before Datum(row) is read.
  ASSERT_EQ(DatumCount(), static_cast<int>(std::size(cases)));
  // Index of the next expected message. It advances only on refused rows: "Albers symmetric" is
  // row 10, but its message is shown[8], because row 9 is accepted and shows none.
  size_t shown = 0;
  for (size_t k = 0; k < std::size(cases); ++k) {
    const int row = static_cast<int>(k + 1);
    EXPECT_EQ(Datum(row).Name, cases[k].name);
    EXPECT_EQ(Datum(row).Refusal.empty(), !cases[k].refused) << cases[k].name;
    if (!cases[k].refused) continue;
    ASSERT_LT(shown, sink_.shown.size());
    // Only the start of the message is compared, which ties it to the row's number and name; the
    // reason that follows is left open.
    EXPECT_EQ(sink_.shown[shown++].rfind("Datum " + std::to_string(row) + " [" + cases[k].name + "] is refused: ", 0),
              0u);
  }
  // Any message left over would come from an accepted row or a second report of a refused one.
  EXPECT_EQ(shown, sink_.shown.size());
  // These two checks pick rows by fixed number: 1 is "LCC without parallels" and 5 is "TM scale
  // 0". A case inserted ahead of them shifts the numbers.
  EXPECT_NE(Datum(1).Refusal.find("cone constant of 0"), std::string::npos) << Datum(1).Refusal;
  EXPECT_NE(Datum(5).Refusal.find("scale is 0"), std::string::npos) << Datum(5).Refusal;
}

TEST_F(ProjectionRows, APointWithoutAFiniteResultIsCopiedAndFlagged) {
  // The spherical cone of the north cannot take the south pole: its radius there is infinite.
  LoadDatumCatalogueFromLines(
      Section("LCC sphere", {"Projection=3", "CentralMeridian=24", "StandardParallel_1=45", "StandardParallel_2=55"}));
  TPointTranslator t;
  // Both sides use the same datum, so the conversion comes down to projecting geographic degrees
  // onto the grid.
  t.Side(sideSource).SetDatumNumber(1);
  t.Side(sideSource).SetCodes({.type = ctGeographic, .angle = afDegrees});
  t.Side(sideDest).SetDatumNumber(1);
  t.Side(sideDest).SetCodes({.type = ctGrid, .order = coNorthEast});
  t.SetSourcePointText("S -90 24 0");
  EXPECT_EQ(t.LastPoint().error, errNoResult);
  // The failed point's text comes back exactly as entered, with no partial result in it.
  EXPECT_EQ(t.LastPoint().text, "S -90 24 0");
  // The same translator then takes a point between the parallels, which shows that the earlier
  // error does not carry over.
  t.SetSourcePointText("N 50 24 0");
  EXPECT_EQ(t.LastPoint().error, errNone);
  EXPECT_EQ(t.LastPoint().text.find("nan"), std::string::npos);
}

TEST(ProjectionRowsCli, ARefusedRowIsNamedAndNoPointPrintsNan) {
  TempDir dir;
  {
    // The inner block closes the stream, so the catalogue is fully written before the command
    // reads it.
    std::ofstream f(dir.File("c.ini"), std::ios::binary);
    // Rows are numbered in file order: the refused cone is 1, Gauss is 2 and the sphere cone is 3.
    f << "[Cone without parallels]\na=6378245\nf=298.3\nProjection=2\n"
         "[Gauss]\na=6378245\nf=298.3\n"
         "[Sphere cone]\na=6378245\nf=298.3\nProjection=3\nCentralMeridian=24\nStandardParallel_1=45\n"
         "StandardParallel_2=55\n";
  }
  const std::vector<std::string> base = {"--data-dir", dir.Path(), "--catalogue", dir.File("c.ini")};
  // args is taken by value, so the shared options can be put in front of the subcommand without
  // touching the caller's list.
  auto run = [&](std::vector<std::string> args, const std::string& input) {
    args.insert(args.begin(), base.begin(), base.end());
    return RunCli(args, input);
  };
  const CliResult datums = run({"project", "--datum", "Cone without parallels"}, "50 27\n");
  // Naming a refused datum fails the whole command with 2, unlike the 1 expected below when a
  // single point has no result.
  EXPECT_EQ(datums.exitCode, 2);
  EXPECT_NE(datums.err.find("--datum: Datum 1 [Cone without parallels] is refused: the standard parallels"),
            std::string::npos)
      << datums.err;
  // Row 2 converts normally although row 1 of the same catalogue is refused.
  const CliResult gauss =
      run({"convert", "--from", "2", "--from-type", "geo", "--from-angle", "deg", "--to", "2", "--to-type", "grid"},
          "P 50 27 0\n");
  EXPECT_EQ(gauss.exitCode, 0) << gauss.err;
  EXPECT_EQ(gauss.out.find("nan"), std::string::npos) << gauss.out;
  // The far pole of a cone: reported, not printed as NaN or infinity.
  const CliResult pole = run({"project", "--datum", "Sphere cone"}, "-90 24\n50 24\n");
  EXPECT_EQ(pole.exitCode, 1);
  EXPECT_NE(pole.err.find("no finite result for the point -90.00000000000 24.00000000000"), std::string::npos)
      << pole.err;
  // Two points go in and one line comes out: the pole is reported on the error stream only, and
  // the point after it is still projected.
  EXPECT_EQ(CountIn(pole.out, "\n"), 1u) << pole.out;
  EXPECT_EQ(pole.out.find("nan"), std::string::npos) << pole.out;
  EXPECT_EQ(pole.out.find("inf"), std::string::npos) << pole.out;
}

}  // namespace
}  // namespace pelorin
