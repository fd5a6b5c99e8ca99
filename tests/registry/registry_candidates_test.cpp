// The operations the EPSG registry offers between two reference systems, through pelorin-cli as a
// user runs it: `catalogue candidates EPSG:A [EPSG:B]` lists what `projinfo -s EPSG:A -t EPSG:B
// --spatial-test intersects` lists, in its order (tests/data/registry_candidates.tsv, made by
// tests/reference/make_registry_candidates.py), and a row added `--via` one of them converts as
// `cct` does on that operation's pipeline (tests/data/registry_via_references.csv).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/strings.h"
#include "tests/common/fixture_table.h"
#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"

namespace pelorin {
namespace {

struct TReferenceOperation {
  std::string codes, name, accuracy, area;
  double box[4] = {0, 0, 0, 0};
  bool boxGiven = false;  // projinfo gives no box for a conversion
};

// Pairs in the file's order, each with its operations in projinfo's order.
std::vector<std::pair<std::pair<std::string, std::string>, std::vector<TReferenceOperation>>> ReadCandidates() {
  std::vector<std::pair<std::pair<std::string, std::string>, std::vector<TReferenceOperation>>> pairs;
  std::ifstream in(std::string(PELORIN_TEST_DATA) + "/registry_candidates.tsv");
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    const std::vector<std::string> f = SplitAll(line, '\t');
    if (f.size() != 11) {
      ADD_FAILURE() << "a line of 11 cells: " << line;
      continue;
    }
    const std::pair<std::string, std::string> pair{f[0], f[1]};
    if (pairs.empty() || pairs.back().first != pair) pairs.push_back({pair, {}});
    TReferenceOperation op{f[3], f[4], f[5], f[6]};
    op.boxGiven = !f[7].empty();
    for (int k = 0; k < 4; ++k) op.box[k] = op.boxGiven ? std::stod(f[7 + k]) : 0;
    pairs.back().second.push_back(op);
  }
  return pairs;
}

// "EPSG:5044+EPSG:1149" as the fixture writes it: "5044+1149".
std::string FixtureCodes(std::string field) {
  if (field == "-") return field;
  for (size_t at = field.find("EPSG:"); at != std::string::npos; at = field.find("EPSG:")) field.erase(at, 5);
  return field;
}

TEST(RegistryCandidates, AreTheOperationsProjinfoListsInItsOrder) {
  const auto pairs = ReadCandidates();
  ASSERT_GE(pairs.size(), 20u);
  for (const auto& [pair, operations] : pairs) {
    std::vector<std::string> args = {"catalogue", "candidates", "EPSG:" + pair.first};
    if (!pair.second.empty()) args.push_back("EPSG:" + pair.second);
    SCOPED_TRACE("EPSG:" + pair.first + " to " + (pair.second.empty() ? "WGS 84" : "EPSG:" + pair.second));
    const CliResult r = RunCli(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> lines = SplitAll(r.out, '\n');
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    ASSERT_EQ(lines.size(), operations.size()) << r.out;
    for (size_t k = 0; k < lines.size(); ++k) {
      const TReferenceOperation& want = operations[k];
      SCOPED_TRACE(want.name);
      const std::vector<std::string> f = SplitAll(lines[k], '\t');
      ASSERT_EQ(f.size(), 6u) << lines[k];
      EXPECT_EQ(FixtureCodes(f[0]), want.codes);
      EXPECT_EQ(f[1], want.name);
      if (want.accuracy.empty()) {
        EXPECT_EQ(f[2], "unknown");
      } else {
        ASSERT_EQ(f[2].substr(f[2].size() - 2), " m") << f[2];
        EXPECT_DOUBLE_EQ(std::stod(f[2]), std::stod(want.accuracy));
      }
      EXPECT_EQ(f[3], want.area.empty() ? "-" : want.area);
      std::stringstream box(f[4]);
      for (const double edge : want.box) {
        if (!want.boxGiven) break;
        double v = 1e9;
        box >> v;
        EXPECT_NEAR(v, edge, 1e-9) << f[4];
      }
      EXPECT_TRUE(f[5] == "yes" || f[5].rfind("yes (", 0) == 0 || f[5].rfind("no: ", 0) == 0) << f[5];
    }
  }
}

// What the catalogue can express: a Helmert set of A's datum to WGS 84 is the set catalogue add
// --via takes; a grid, a ballpark offset or a set between two datums other than WGS 84 is not.
TEST(RegistryCandidates, SayWhetherTheCatalogueCanExpressThem) {
  struct Case {
    std::vector<std::string> args;
    const char* codes;
    const char* verdict;  // the start of the last field
  };
  const Case cases[] = {
      {{"EPSG:28405"}, "EPSG:5044", "yes (catalogue add EPSG:28405 --via EPSG:5044)"},
      {{"EPSG:4284", "EPSG:4326"}, "EPSG:15865", "yes (catalogue add EPSG:4284 --via EPSG:15865)"},
      // From WGS 84: the set is the destination's, reversed.
      {{"EPSG:4326", "EPSG:28405"}, "EPSG:5044", "yes (catalogue add EPSG:28405 --via EPSG:5044)"},
      {{"EPSG:4314", "EPSG:4258"}, "EPSG:15948", "no: a shift grid"},
      {{"EPSG:4314", "EPSG:4258"}, "EPSG:1776", "no: a Helmert set that does not go to WGS 84"},
      {{"EPSG:3857"}, "EPSG:3856", "yes"},       // one datum: a conversion only
      {{"EPSG:4326", "EPSG:4326"}, "-", "yes"},  // one datum: a null offset is no shift
      // Through WGS 84: a set for each side's row.
      {{"EPSG:4284", "EPSG:4258"},
       "EPSG:15865+EPSG:1149",
       "yes (catalogue add EPSG:4284 --via EPSG:15865) (catalogue add EPSG:4258 --via EPSG:1149)"},
      {{"EPSG:4284", "EPSG:4258"}, "EPSG:5586+EPSG:9901", "no: a Helmert set that does not go to WGS 84"},
      {{"EPSG:28992"}, "EPSG:4833", "yes (catalogue add EPSG:28992 --via EPSG:4833)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"catalogue", "candidates"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult r = RunCli(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    bool found = false;
    for (const std::string& line : SplitAll(r.out, '\n')) {
      const std::vector<std::string> f = SplitAll(line, '\t');
      if (f.size() != 6 || f[0] != c.codes) continue;
      found = true;
      EXPECT_EQ(f[5].rfind(c.verdict, 0), 0u) << f[5];
      break;
    }
    EXPECT_TRUE(found) << c.codes << "\n" << r.out;
  }
  const CliResult unknown = RunCli({"catalogue", "candidates", "EPSG:999999"});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_NE(unknown.err.find("EPSG:999999 is not in the registry"), std::string::npos) << unknown.err;
  EXPECT_EQ(RunCli({"catalogue", "candidates"}).exitCode, 2);
  EXPECT_EQ(RunCli({"catalogue", "candidates", "GK5"}).exitCode, 1);
}

constexpr long double kMetresPerDegree = 6371000.0L * 3.141592653589793238L / 180.0L;

long double Dms(const std::string& d, const std::string& m, const std::string& s) {
  const long double v = std::fabs(std::stold(d)) + std::stold(m) / 60.0L + std::stold(s) / 3600.0L;
  return d[0] == '-' ? -v : v;
}

// A row added with --via each of three candidates converts its grid points to WGS 84 as cct does
// on the candidate's pipeline, within a millimetre; its section names the set it took.
TEST(RegistryCandidates, ARowAddedViaACandidateConvertsAsItsPipeline) {
  const testing::TFixtureTable table =
      testing::ReadFixtureTable(std::string(PELORIN_TEST_DATA) + "/registry_via_references.csv");
  ASSERT_TRUE(table.ok);
  std::map<std::string, std::vector<std::vector<std::string>>> byVia;
  for (const auto& cells : table.cells) byVia[cells[0]].push_back(cells);
  ASSERT_EQ(byVia.size(), 3u);
  TempDir dir;
  const std::string catalogue = dir.File("Datums.ini");
  std::ofstream(catalogue) << "[WGS 84]\na=6378137\nf=298.257223563\n";
  for (const auto& [via, points] : byVia) {
    SCOPED_TRACE("--via EPSG:" + via);
    const std::string name = "GK5 via " + via;
    const CliResult added =
        RunCli({"--catalogue", catalogue, "catalogue", "add", "EPSG:28405", "--via", "EPSG:" + via, "--name", name});
    ASSERT_EQ(added.exitCode, 0) << added.err;
    EXPECT_NE(added.out.find("\nHelmertEPSG=" + via + "\n"), std::string::npos) << added.out;
    // The row's path names the set it took, with the accuracy the registry states for it.
    const std::map<std::string, std::string> sets = {{"15865", "Pulkovo 1942 to WGS 84 (16), accuracy 4.5 m"},
                                                     {"5044", "Pulkovo 1942 to WGS 84 (20), accuracy 3 m"},
                                                     {"1290", "Pulkovo 1942 to WGS 84 (6), accuracy 4 m"}};
    const std::string step = "Helmert set of " + name + " to WGS 84: EPSG:" + via + " " + sets.at(via);
    const std::string accuracy = sets.at(via).substr(sets.at(via).rfind(' ', sets.at(via).size() - 3) + 1);
    const CliResult explained = RunCli({"--catalogue", catalogue, "convert", "--explain", "--from", name, "--from-type",
                                        "grid", "--to", "WGS 84", "--to-type", "geo"});
    ASSERT_EQ(explained.exitCode, 0) << explained.err;
    EXPECT_NE(explained.out.find("\n2. " + step + "\n"), std::string::npos) << explained.out;
    EXPECT_NE(explained.out.find("\naccuracy of the path " + accuracy + " ("), std::string::npos) << explained.out;
    std::string input;
    for (const auto& p : points) input += p[1] + " " + p[2] + "\n";
    const CliResult run = RunCli({"--catalogue", catalogue, "convert", "--no-names", "--from", name, "--from-type",
                                  "grid", "--to", "WGS 84", "--to-type", "geo", "--to-angle", "dms"},
                                 input);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("; " + step + "; "), std::string::npos) << run.err;
    std::stringstream lines(run.out);
    size_t k = 0;
    for (std::string line; std::getline(lines, line); ++k) {
      std::stringstream words(line);
      std::vector<std::string> w;
      for (std::string word; words >> word;) w.push_back(word);
      ASSERT_GE(w.size(), 6u) << line;
      ASSERT_LT(k, points.size());
      const long double lat = Dms(w[0], w[1], w[2]), lon = Dms(w[3], w[4], w[5]);
      const long double refLat = std::stold(points[k][3]), refLon = std::stold(points[k][4]);
      const long double north = (lat - refLat) * kMetresPerDegree;
      const long double east = (lon - refLon) * kMetresPerDegree * std::cos(refLat * 3.14159265358979L / 180.0L);
      EXPECT_LT(std::hypot(north, east), 0.001L) << line << ": " << north << " m north, " << east << " m east";
    }
    EXPECT_EQ(k, points.size());
  }
}

}  // namespace
}  // namespace pelorin
