// Catalogue sections from the EPSG registry, through pelorin-cli as a user runs it: the section of
// each reference system converts its points to WGS 84 as PROJ does on the same transformation
// (tests/data/registry_references.csv, made by tests/reference/make_registry_references.py), and
// the systems the catalogue's formulas cannot compute are refused with their reason and leave the
// catalogue file as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/common/fixture_table.h"
#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"

namespace pelorin {
namespace {

constexpr long double kMetresPerDegree = 6371000.0L * 3.141592653589793238L / 180.0L;

std::string ShippedCatalogue() { return std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini"; }

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Copy(const std::string& from, const std::string& to) { std::ofstream(to, std::ios::binary) << ReadAll(from); }

// "-33 52 10.123456" read as degrees.
long double Dms(const std::string& d, const std::string& m, const std::string& s) {
  const long double v = std::fabs(std::stold(d)) + std::stold(m) / 60.0L + std::stold(s) / 3600.0L;
  return d[0] == '-' ? -v : v;
}

// Result lines "lat(D M S) lon(D M S) h" to (lon, lat) degrees.
std::vector<std::pair<long double, long double>> ReadDmsLines(const std::string& out) {
  std::vector<std::pair<long double, long double>> points;
  std::stringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    std::stringstream words(line);
    std::vector<std::string> w;
    std::string word;
    while (words >> word) w.push_back(word);
    if (w.size() < 6) continue;
    points.emplace_back(Dms(w[3], w[4], w[5]), Dms(w[0], w[1], w[2]));
  }
  return points;
}

struct TReferencePoint {
  std::string x, y;
  long double lon = 0, lat = 0;
};

TEST(RegistrySections, ConvertLikeProjOnTheTransformationTheirCommentNames) {
  const testing::TFixtureTable table =
      testing::ReadFixtureTable(std::string(PELORIN_TEST_DATA) + "/registry_references.csv");
  ASSERT_TRUE(table.ok);
  std::map<std::string, std::vector<TReferencePoint>> byCode;
  std::map<std::string, std::string> transformation;
  for (const auto& cells : table.cells) {
    byCode[cells[0]].push_back({cells[1], cells[2], std::stold(cells[3]), std::stold(cells[4])});
    transformation[cells[0]] = cells[5];
  }
  ASSERT_GE(byCode.size(), 30u);
  for (const auto& [code, points] : byCode) {
    SCOPED_TRACE("EPSG:" + code);
    TempDir dir;
    const std::string catalogue = dir.File("Datums.ini");
    Copy(ShippedCatalogue(), catalogue);
    // The shipped catalogue holds a section named as the registry names 3857.
    std::vector<std::string> add = {"--catalogue", catalogue, "catalogue", "add", "EPSG:" + code};
    if (code == "3857") add.insert(add.end(), {"--name", "Pseudo-Mercator (registry)"});
    const CliResult added = RunCli(add);
    ASSERT_EQ(added.exitCode, 0) << added.err;
    // The row by its name: the shipped catalogue has rows with some of these EPSG keys too.
    ASSERT_EQ(added.out[0], '[');
    const std::string name = added.out.substr(1, added.out.find("]\n") - 1);
    if (transformation[code] == "none")
      EXPECT_NE(added.out.find("; datum WGS 84: no shift"), std::string::npos) << added.out;
    else EXPECT_NE(added.out.find(" " + transformation[code] + ", accuracy"), std::string::npos) << added.out;

    const bool geographic = code == "4284" || code == "4230" || code == "4277";
    std::string input;
    for (const auto& p : points) input += geographic ? p.y + " " + p.x + "\n" : p.x + " " + p.y + "\n";
    std::vector<std::string> convert = {"--catalogue", catalogue, "convert",   "--no-names", "--from",     name,
                                        "--to",        "WGS 84",  "--to-type", "geo",        "--to-angle", "dms"};
    if (geographic) convert.insert(convert.end(), {"--from-type", "geo", "--from-angle", "deg"});
    else convert.insert(convert.end(), {"--from-type", "grid", "--from-order", "en"});
    // The state planes' points are in US survey feet, as their grids count.
    if (code == "2236" || code == "2227" || code == "2264") convert.insert(convert.end(), {"--from-units", "usft"});
    const CliResult run = RunCli(convert, input);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto result = ReadDmsLines(run.out);
    ASSERT_EQ(result.size(), points.size()) << run.out;
    for (size_t k = 0; k < points.size(); ++k) {
      const long double north = (result[k].second - points[k].lat) * kMetresPerDegree;
      const long double east =
          (result[k].first - points[k].lon) * kMetresPerDegree * std::cos(points[k].lat * 3.14159265358979L / 180.0L);
      EXPECT_LT(std::hypot(north, east), 0.001L)
          << "point " << points[k].x << " " << points[k].y << ": " << north << " m north, " << east << " m east";
    }
  }
}

// The Helmert set of a section belongs to its datum: the set whose area of use covers the largest
// part of the datum's area of use (its geographic system's), then the best stated accuracy, so
// every row of one datum gets the same set. A set for a corner of the datum (ED50's Norway north
// of 62 deg N, NAD27's Cuba, AGD66's Papua New Guinea, NAD83(HARN)'s conterminous states) is not
// taken for the whole datum, even with the best accuracy. The comment line says how much of the
// area the set covers; a system that lies outside the datum's set is told which set covers it.
TEST(RegistrySections, EveryRowOfADatumGetsTheSetThatCoversMostOfTheDatum) {
  struct TChoice {
    const char* code;
    const char* set;       // EPSG code of the Helmert set expected
    const char* coverage;  // the comment's words on the area, after the accuracy
  };
  const TChoice choices[] = {
      {"4230", "1133", "covers 42 % of the area of use ("},  // ED50
      {"23031", "1133", "covers 42 % of the area of use of ED50 (EPSG:4230) and 87 % of this system's ("},
      {"23032", "1133", "covers 42 % of the area of use of ED50 (EPSG:4230) and "},
      {"23035", "1133", "covers 42 % of the area of use of ED50 (EPSG:4230) and "},
      {"4267", "1172", "covers 26 % of the area of use ("},  // NAD27
      {"26717", "1172", "covers 26 % of the area of use of NAD27 (EPSG:4267) and "},
      {"32036", "1172", "covers 26 % of the area of use of NAD27 (EPSG:4267) and 0 % of this system's ("},
      {"2085", "1172", "covers 26 % of the area of use of NAD27 (EPSG:4267) and 0 % of this system's ("},
      {"4202", "15980", "covers 81 % of the area of use ("},  // AGD66
      {"20255", "15980", "covers 81 % of the area of use of AGD66 (EPSG:4202) and "},
      {"4152", "1580", "covers 100 % of the area of use ("},  // NAD83(HARN)
      {"2921", "1580", "covers 100 % of the area of use of NAD83(HARN) (EPSG:4152) and 100 % of this system's ("},
      {"4284", "15865", "covers 100 % of the area of use ("},  // Pulkovo 1942
      {"28404", "15865", "covers 100 % of the area of use of Pulkovo 1942 (EPSG:4284) and 100 % of this system's ("},
      {"28407", "15865", "covers 100 % of the area of use of Pulkovo 1942 (EPSG:4284) and "},
      {"28412", "15865", "covers 100 % of the area of use of Pulkovo 1942 (EPSG:4284) and "},
  };
  // The set that covers a system lying outside its datum's set, named for --via.
  const std::map<std::string, std::string> ownArea = {
      {"32036", "; over this system's own area: EPSG:1173 NAD27 to WGS 84 (4), accuracy 10 m, covers 100 % of it "
                "(--via EPSG:1173 takes it)\n"},
      {"2085", "; over this system's own area: EPSG:15978 NAD27 to WGS 84 (88), accuracy 1 m, covers 100 % of it "
               "(--via EPSG:15978 takes it)\n"}};
  TempDir dir;
  const std::string catalogue = dir.File("Datums.ini");
  Copy(ShippedCatalogue(), catalogue);
  std::map<std::string, std::string> helmertOfSet;  // set code -> the Helmert= line its rows got
  for (const auto& c : choices) {
    SCOPED_TRACE(std::string("EPSG:") + c.code);
    const CliResult r = RunCli({"--catalogue", catalogue, "catalogue", "add", std::string("EPSG:") + c.code});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const size_t comment = r.out.find("; Helmert to WGS 84: EPSG:" + std::string(c.set) + " ");
    ASSERT_NE(comment, std::string::npos) << r.out;
    const std::string line = r.out.substr(comment, r.out.find('\n', comment) - comment);
    EXPECT_NE(line.find(std::string(", ") + c.coverage), std::string::npos) << line;
    const size_t helmert = r.out.find("\nHelmert=");
    ASSERT_NE(helmert, std::string::npos) << r.out;
    const std::string set = r.out.substr(helmert + 1, r.out.find('\n', helmert + 1) - helmert - 1);
    if (!helmertOfSet.count(c.set)) helmertOfSet[c.set] = set;
    EXPECT_EQ(set, helmertOfSet[c.set]) << "rows of one datum, one set";
    const auto note = ownArea.find(c.code);
    EXPECT_EQ(r.out.find("; over this system's own area:") != std::string::npos, note != ownArea.end()) << r.out;
    if (note != ownArea.end()) {
      EXPECT_NE(r.out.find(note->second), std::string::npos) << r.out;
    }
  }
}

// Two rows of one datum convert into each other by their projections alone, as PROJ does:
//   echo "48.5 2.5 0" | cs2cs -f %.4f EPSG:4230 EPSG:23031       -> 463062.3837 5372102.0252 0.0000
//   echo "41.0 -111.9 0" | cs2cs -f %.4f EPSG:4152 EPSG:2921     -> 1530010.4226 3523983.4019 0.0000 (ft)
//   echo "52.1 5.3 0" | cs2cs -f %.4f EPSG:4289 EPSG:28992       -> 148995.8424 456755.9432 0.0000
//   echo "53 11 0" | cs2cs -f %.4f EPSG:4258 EPSG:3035           -> 3321736.4630 4388138.6005 0.0000 (N E)
// (with the sets of a corner of the datum, ED50 moved this point by a metre in the plane and 38 m in
// height, NAD83(HARN) by 4 ft).
TEST(RegistrySections, RowsOfOneDatumConvertByTheirProjectionsAlone) {
  struct TPair {
    const char* geographic;
    const char* projected;
    const char* point;  // name, latitude, longitude, height
    const char* units;  // the projected row's grid unit, asked for on the result side
    double north, east;
  };
  const TPair pairs[] = {{"4230", "23031", "P 48.5 2.5 0", "m", 5372102.0252, 463062.3837},
                         {"4152", "2921", "P 41.0 -111.9 0", "ft", 3523983.4019, 1530010.4226},
                         // EPSG's oblique stereographic: Amersfoort / RD New
                         {"4289", "28992", "P 52.1 5.3 0", "m", 456755.9432, 148995.8424},
                         // Lambert azimuthal equal area: ETRS89-extended / LAEA Europe
                         {"4258", "3035", "P 53 11 0", "m", 3321736.4630, 4388138.6005}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(std::string("EPSG:") + p.geographic + " to EPSG:" + p.projected);
    TempDir dir;
    const std::string catalogue = dir.File("Datums.ini");
    Copy(ShippedCatalogue(), catalogue);
    std::string names[2];
    for (int k = 0; k < 2; ++k) {
      const CliResult r = RunCli(
          {"--catalogue", catalogue, "catalogue", "add", std::string("EPSG:") + (k ? p.projected : p.geographic)});
      ASSERT_EQ(r.exitCode, 0) << r.err;
      names[k] = r.out.substr(1, r.out.find("]\n") - 1);
    }
    const CliResult run = RunCli({"--catalogue", catalogue, "convert", "--no-names", "--from", names[0], "--from-angle",
                                  "deg", "--to", names[1], "--to-type", "grid", "--to-units", p.units},
                                 std::string(p.point) + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::stringstream words(run.out);
    double north = 0, east = 0, height = 1;
    ASSERT_TRUE(words >> north >> east >> height) << run.out;
    EXPECT_NEAR(north, p.north, 0.001);
    EXPECT_NEAR(east, p.east, 0.001);
    EXPECT_NEAR(height, 0, 0.0005);
  }
}

// Reference systems whose method or datum the catalogue cannot hold: the reason, exit status 1,
// and the catalogue file byte for byte as it was.
TEST(RegistrySections, RefuseWhatTheCatalogueCannotComputeAndWriteNothing) {
  struct TCase {
    const char* code;
    const char* reason;
  };
  const TCase cases[] = {
      {"31700", "no Helmert set from Dealul Piscului 1970"},  // Stereo 70: its method is computed, its datum not
      {"5514", "Krovak"},
      {"3068", "Cassini-Soldner"},                            // DHDN / Soldner Berlin
      {"2056", "Hotine Oblique Mercator"},                    // CH1903+ / LV95
      {"3375", "Hotine Oblique Mercator"},                    // GDM2000 / Peninsula RSO
      {"2163", "Lambert Azimuthal Equal Area (Spherical)"},   // US National Atlas Equal Area
      {"3575", "the grid axes do not point east and north"},  // WGS 84 / North Pole LAEA Europe
      {"3395", "Mercator (variant A)"},                       // the ellipsoidal Mercator is not the web Mercator
      {"27572", "prime meridian is not Greenwich"},
      {"2000", "no Helmert set from Anguilla 1957"},
      {"4978", "not a projected or geographic system"},  // geocentric WGS 84
      {"99999999", "not in the registry"},
      {"EPSG:x1", "not an EPSG code"},
  };
  TempDir dir;
  const std::string catalogue = dir.File("Datums.ini");
  Copy(ShippedCatalogue(), catalogue);
  const std::string before = ReadAll(catalogue);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const std::string code = std::string(c.code).rfind("EPSG:", 0) == 0 ? c.code : std::string("EPSG:") + c.code;
    const CliResult r = RunCli({"--catalogue", catalogue, "catalogue", "add", code});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(ReadAll(catalogue), before);
  }
}

TEST(RegistrySections, ANameAlreadyPresentIsRefusedAndViaPicksTheTransformation) {
  TempDir dir;
  const std::string catalogue = dir.File("Datums.ini");
  // The shipped catalogue with CR LF line ends, as files written on other systems have.
  std::string crlf;
  for (char c : ReadAll(ShippedCatalogue())) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::ofstream(catalogue, std::ios::binary) << crlf;
  const std::string before = ReadAll(catalogue);
  CliResult r = RunCli({"--catalogue", catalogue, "catalogue", "add", "EPSG:28404", "--name", "SK-42 Gauss-Kruger 6"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("already has a datum named \"SK-42 Gauss-Kruger 6\""), std::string::npos) << r.err;
  EXPECT_EQ(ReadAll(catalogue), before);

  // Pulkovo 1942 to WGS 84 (1) (EPSG:1254), three parameters, instead of the best one.
  r = RunCli(
      {"--catalogue", catalogue, "catalogue", "add", "EPSG:28404", "--via", "EPSG:1254", "--name", "GK4 via 1254"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("; Helmert to WGS 84: EPSG:1254 Pulkovo 1942 to WGS 84 (1), accuracy"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\nHelmert=28 -130 -95 0 0 0 0\n"), std::string::npos) << r.out;
  // The file keeps its bytes and gains the section at its end, in its CR LF line ends.
  const std::string after = ReadAll(catalogue);
  ASSERT_EQ(after.compare(0, before.size(), before), 0);
  EXPECT_NE(after.find("\r\n[GK4 via 1254]\r\n"), std::string::npos);
  for (size_t k = before.size(); k < after.size(); ++k)
    if (after[k] == '\n') {
      ASSERT_EQ(after[k - 1], '\r') << "a bare LF at byte " << k;
    }

  // A transformation of another datum is no choice.
  r = RunCli({"--catalogue", catalogue, "catalogue", "add", "EPSG:28405", "--via", "EPSG:1149"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("EPSG:1149 is no Helmert set from this datum to WGS 84"), std::string::npos) << r.err;
}

// A position-vector set enters with its rotations negated (OSGB36 to WGS 84 (6), EPSG:1314,
// publishes rx 0.15, ry 0.247, rz 0.842 in the position-vector convention).
TEST(RegistrySections, PositionVectorRotationsEnterNegated) {
  TempDir dir;
  const std::string catalogue = dir.File("Datums.ini");
  Copy(ShippedCatalogue(), catalogue);
  const CliResult r = RunCli({"--catalogue", catalogue, "catalogue", "add", "EPSG:27700", "--via", "EPSG:1314"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("\nHelmert=446.448 -125.157 542.06 -0.15 -0.247 -0.842 -20.489\n"), std::string::npos) << r.out;
}

// A name in Cyrillic and the area of use (with its degree signs) go into a Windows-1251 catalogue
// in that code page and into a UTF-16 catalogue as UTF-16; the rest of each file stays as it was.
TEST(RegistrySections, ASectionIsWrittenInTheCataloguesEncoding) {
  TempDir dir;
  const std::string cp1251 = dir.File("cp1251.ini");
  const std::string header = "; \xCA\xE0\xF2\xE0\xEB\xEE\xE3\r\n";  // "Каталог" in Windows-1251
  std::ofstream(cp1251, std::ios::binary) << header << "[A]\r\na=6378245\r\nf=298.3\r\n";
  CliResult r = RunCli({"--catalogue", cp1251, "catalogue", "add", "EPSG:28404", "--name", "ГК-4"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string after = ReadAll(cp1251);
  EXPECT_EQ(after.rfind(header + "[A]\r\na=6378245\r\nf=298.3\r\n", 0), 0u);
  EXPECT_NE(after.find("\r\n[\xC3\xCA-4]\r\n"), std::string::npos);
  EXPECT_NE(after.find("west of 24\xB0"
                       "E"),
            std::string::npos);  // the degree sign in Windows-1251

  const std::string utf16 = dir.File("utf16.ini");
  const auto le = [](const std::u16string& text) {
    std::string bytes;
    for (char16_t u : text) bytes += std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    return bytes;
  };
  const std::string before = "\xFF\xFE" + le(u"[A]\r\na=6378245\r\nf=298.3\r\n");
  std::ofstream(utf16, std::ios::binary) << before;
  r = RunCli({"--catalogue", utf16, "catalogue", "add", "EPSG:28404", "--name", "ГК-4"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string written = ReadAll(utf16);
  EXPECT_EQ(written.compare(0, before.size(), before), 0);
  EXPECT_NE(written.find(le(u"\r\n[ГК-4]\r\n")), std::string::npos);
  EXPECT_NE(written.find(le(u"west of 24°E")), std::string::npos);
  // The catalogue reads the section back: the row converts by its name.
  r = RunCli({"--catalogue", utf16, "datums"});
  EXPECT_NE(r.out.find("\tГК-4\t6378245\t"), std::string::npos) << r.out;
}

// A datum given as EPSG:CODE is looked up among the catalogue's EPSG keys only; the registry never
// adds a row on its own.
TEST(RegistrySections, FromEpsgCodeNeverAddsARow) {
  TempDir dir;
  const std::string catalogue = dir.File("Datums.ini");
  Copy(ShippedCatalogue(), catalogue);
  const std::string before = ReadAll(catalogue);
  const CliResult r = RunCli({"--catalogue", catalogue, "convert", "--no-names", "--from", "EPSG:28404", "--from-type",
                              "grid", "--to", "WGS 84"},
                             "6000000 4500000\n");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("no catalogue row has EPSG code 28404"), std::string::npos) << r.err;
  EXPECT_EQ(ReadAll(catalogue), before);
}

// An EPSG code is a number: EPSG:0002180 adds the section of 2180 with the key EPSG=2180, which
// --to EPSG:2180 finds; a row whose key was written with leading zeros is found by the code too.
TEST(RegistrySections, LeadingZerosOfACodeAreDropped) {
  TempDir dir;
  const std::string catalogue = dir.File("Datums.ini");
  Copy(ShippedCatalogue(), catalogue);
  CliResult r = RunCli({"--catalogue", catalogue, "catalogue", "add", "EPSG:0002180"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.rfind("[ETRF2000-PL / CS92]\n; EPSG:2180 ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\nEPSG=2180\n"), std::string::npos) << r.out;
  // cs2cs -f %.4f EPSG:4326 EPSG:2180 <<< "52 19 0" gives 459309.2094 500000.0000 (northing first).
  for (const char* code : {"EPSG:2180", "EPSG:02180"}) {
    SCOPED_TRACE(code);
    r = RunCli({"--catalogue", catalogue, "convert", "--no-names", "--from", "WGS 84", "--from-angle", "deg", "--to",
                code, "--to-type", "grid"},
               "P 52 19 0\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::stringstream words(r.out);
    double north = 0, east = 0;
    ASSERT_TRUE(words >> north >> east) << r.out;
    EXPECT_NEAR(north, 459309.2094, 0.001);
    EXPECT_NEAR(east, 500000.0, 0.001);
  }
  std::ofstream(catalogue, std::ios::binary | std::ios::app)
      << "\n[Older row]\na=6378137\nf=298.257222101\nEPSG=0028404\n";
  r = RunCli({"--catalogue", catalogue, "convert", "--no-names", "--from", "EPSG:28404", "--from-angle", "deg", "--to",
              "WGS 84", "--to-angle", "deg"},
             "P 52 19 0\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(RegistrySearch, FindsByCodeAndByWordsWithTheVerdict) {
  CliResult r = RunCli({"catalogue", "search", "EPSG:28992"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.rfind("EPSG:28992\tAmersfoort / RD New\tNetherlands", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\tyes\n"), std::string::npos) << r.out;  // EPSG's oblique stereographic is computed

  r = RunCli({"catalogue", "search", "lambert-93", "rgf93", "--limit", "3"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("EPSG:2154\tRGF93 v1 / Lambert-93\t"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\tyes\n"), std::string::npos) << r.out;

  // The help names the registry's options.
  r = RunCli({"catalogue", "--help"});
  EXPECT_NE(r.out.find("--via EPSG:OPCODE      the transformation to WGS 84"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("--limit N"), std::string::npos) << r.out;

  r = RunCli({"catalogue", "search", "no such reference system anywhere"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.out.empty());
}

// The system of the code typed, or of exactly the name typed (letter case and blanks aside), is the
// first line however many names hold the same words before it in the registry's order; the other
// names follow in that order, and --limit 1 gives the one meant.
TEST(RegistrySearch, AnExactCodeOrNameComesFirst) {
  struct TCase {
    std::vector<std::string> words;
    std::string first, second;  // the first line's start; the second's (empty: not checked)
  };
  const TCase cases[] = {
      {{"WGS 84"}, "EPSG:4326\tWGS 84\tWorld", "EPSG:2309\tWGS 84 / TM 116 SE\t"},
      {{"wgs", "84"}, "EPSG:4326\tWGS 84\t", "EPSG:2309\t"},
      {{"ed50"}, "EPSG:4230\tED50\t", "EPSG:2058\tED50(ED77) / UTM zone 38N\t"},
      {{"  rgf93   V1 /  LAMBERT-93 "}, "EPSG:2154\tRGF93 v1 / Lambert-93\t", ""},
      {{"EPSG:32631"}, "EPSG:32631\tWGS 84 / UTM zone 31N\t", ""},
      {{"4326"}, "EPSG:4326\tWGS 84\t", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words.front());
    std::vector<std::string> args = {"catalogue", "search"};
    args.insert(args.end(), c.words.begin(), c.words.end());
    args.insert(args.end(), {"--limit", "5"});
    CliResult r = RunCli(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind(c.first, 0), 0u) << r.out;
    if (!c.second.empty()) {
      const size_t next = r.out.find('\n');
      ASSERT_NE(next, std::string::npos) << r.out;
      EXPECT_EQ(r.out.compare(next + 1, c.second.size(), c.second), 0) << r.out;
    }
    args.back() = "1";
    r = RunCli(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind(c.first, 0), 0u) << r.out;
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
  }
}

}  // namespace
}  // namespace pelorin
